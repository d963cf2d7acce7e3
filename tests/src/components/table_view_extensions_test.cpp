/*
 * Checks the table helpers that reload with a completion and scroll to either end. Both work
 * through the main queue, so a test sets the row counts, calls the helper, lets the queue run and
 * only then looks at the offset or the completion count.
 */
#include "src/components/table_view_extensions.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/main_loop_wait.h"
#include "tests/support/ui_test.h"

namespace app {
namespace {

using platform::CGRect;
using platform::IndexPath;
using platform::UITableView;

class SectionRows : public platform::UITableViewDataSource {
 public:
  int numberOfSections(UITableView&) override { return static_cast<int>(rows.size()); }
  int numberOfRowsInSection(UITableView&, int section) override { return rows[static_cast<std::size_t>(section)]; }
  std::shared_ptr<platform::UITableViewCell> cellForRowAt(UITableView& table, IndexPath indexPath) override {
    return table.dequeueReusableCell("Row", indexPath);
  }
  // One entry for each section, holding its number of rows; an empty vector means no sections.
  std::vector<int> rows;
};

class TableViewExtensionsTest : public platform::UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    // Only 100 points high, so that the rows overflow and there is something to scroll.
    table = std::make_shared<UITableView>(CGRect{0, 0, 320, 100});
    table->registerClass<platform::UITableViewCell>("Row");
    table->setDataSource(source);
    window->addSubview(table);
  }
  // How far the table has scrolled.
  double topOffset() { return table->contentOffset().y; }
  void runQueue() {
    // The condition is never met, so this waits the full 0.05 s and lets queued work run.
    testing_support::waitOnMainLoop([] { return false; }, 0.05);
  }

  std::shared_ptr<SectionRows> source = std::make_shared<SectionRows>();
  std::shared_ptr<UITableView> table;
};

TEST_F(TableViewExtensionsTest, ReloadCallsTheCompletionOnceAfterTheRowsAreThere) {
  int calls = 0;
  int rowsSeen = -1;
  source->rows = {3};
  reloadDataWithCompletion(*table, [&] {
    ++calls;
    rowsSeen = table->numberOfRows(0);
  });
  runQueue();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(rowsSeen, 3);

  // The completion must still run when the table has no sections at all.
  source->rows = {};
  reloadDataWithCompletion(*table, [&] { ++calls; });
  runQueue();
  EXPECT_EQ(calls, 2);
}

TEST_F(TableViewExtensionsTest, ScrollsWaitForTheQueueAndSkipMissingOrEmptySections) {
  source->rows = {2, 2, 2};
  table->reloadData();
  scrollToBottom(table);
  EXPECT_EQ(topOffset(), 0) << "the scroll waits for a later turn of the queue";
  runQueue();
  const auto last = table->rectForRow(IndexPath{.section = 2, .row = 1});
  EXPECT_NEAR(topOffset() + table->bounds().size.height, last.maxY(), 0.5);

  scrollToTop(table);
  runQueue();
  EXPECT_EQ(topOffset(), table->rectForRow(IndexPath{.section = 0, .row = 0}).minY());

  // Rows in an earlier section do not count when the last (or first) one is empty.
  source->rows = {20, 0};
  table->reloadData();
  scrollToBottom(table);
  runQueue();
  EXPECT_EQ(topOffset(), 0);
  source->rows = {0, 20};
  table->reloadData();
  // Scrolls away from the top directly, so that a scroll to the top wrongly carried out would
  // change the offset.
  table->scrollToRow(IndexPath{.section = 1, .row = 19}, UITableView::ScrollPosition::bottom, false);
  const double scrolled = topOffset();
  scrollToTop(table);
  runQueue();
  EXPECT_EQ(topOffset(), scrolled);
}

TEST_F(TableViewExtensionsTest, AScrollForATableThatIsGoneDoesNothing) {
  source->rows = {5};
  table->reloadData();
  scrollToBottom(table);
  // The window and the fixture each hold the table, so both must let go before the queued scroll
  // runs. The test passes if that scroll finds no table and does nothing.
  table->removeFromSuperview();
  table.reset();
  runQueue();
}

}  // namespace
}  // namespace app
