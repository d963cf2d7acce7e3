/*
 * Folds and opens table sections by simulated header taps and checks what the table view then
 * reports. The fixture shows a controller and reloads its table, so a test starts with all five
 * sections open; results are read from the row counts and from the controller's set of hidden
 * sections.
 */
#include "src/components/expandable_table_view_controller.h"

#include <gtest/gtest.h>

#include "platform/ui/controls/button.h"
#include "tests/support/ui_test.h"

namespace app {
namespace {

class ExpandableTableTest : public platform::UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    controller = std::make_shared<ExpandableTableViewController>();
    show(controller);
    table = controller->tableView.lock();
    table->reloadData();
  }
  std::shared_ptr<ExpandableTableViewController> controller;
  std::shared_ptr<platform::UITableView> table;
};

TEST_F(ExpandableTableTest, StartsWithFiveOpenSectionsOfFiveRows) {
  ASSERT_EQ(table->numberOfSections(), 5);
  for (int section = 0; section < 5; ++section) EXPECT_EQ(table->numberOfRows(section), 5);
  // Row text counts from one but header titles count from zero: row 2 reads "3", section 2 reads
  // "2".
  EXPECT_EQ(table->cellForRow({0, 2})->textLabel()->text(), "3");
  auto header = std::dynamic_pointer_cast<platform::UIButton>(table->headerView(2));
  ASSERT_TRUE(header);
  EXPECT_EQ(header->title(platform::UIControlStateNormal), "2");
  EXPECT_EQ(header->tag(), 2);
  EXPECT_EQ(header->backgroundColor(), platform::UIColor::systemBlue());
}

TEST_F(ExpandableTableTest, HeaderTapsFoldAndOpenOnlyTheirSection) {
  auto header = std::dynamic_pointer_cast<platform::UIButton>(table->headerView(2));
  ASSERT_TRUE(header);
  header->simulateTap();
  EXPECT_EQ(table->numberOfRows(2), 0);
  EXPECT_EQ(controller->hiddenSections, (std::set<int>{2}));
  for (int section : {0, 1, 3, 4}) EXPECT_EQ(table->numberOfRows(section), 5);
  // The header is fetched again because the first tap may have replaced the view.
  std::dynamic_pointer_cast<platform::UIButton>(table->headerView(2))->simulateTap();
  EXPECT_EQ(table->numberOfRows(2), 5);
  EXPECT_TRUE(controller->hiddenSections.empty());
}

}  // namespace
}  // namespace app
