#include "platform/ui/tables/table_view.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/foundation/run_loop.h"
#include "tests/support/ui_test.h"

namespace platform {
namespace {

class CountingCell : public UITableViewCell {
 public:
  using UITableViewCell::UITableViewCell;
  void prepareForReuse() override { ++reuses; }
  int reuses = 0;
};

class Rows : public UITableViewDataSource, public UITableViewDelegate {
 public:
  int numberOfSections(UITableView&) override { return static_cast<int>(sections.size()); }
  int numberOfRowsInSection(UITableView&, int section) override {
    ++rowCountQueries;
    return sections[static_cast<std::size_t>(section)];
  }
  std::shared_ptr<UITableViewCell> cellForRowAt(UITableView& table, IndexPath ip) override {
    asked.push_back(ip);
    auto cell = table.dequeueReusableCell("Row", ip);
    // Only even rows set a text: odd rows show what a reused cell showed before.
    if (ip.row % 2 == 0) cell->textLabel()->setText("row " + std::to_string(ip.row));
    return cell;
  }
  std::optional<std::string> titleForHeaderInSection(UITableView&, int section) override {
    return section == 0 ? std::optional<std::string>("Pending") : std::nullopt;
  }
  void didSelectRowAt(UITableView&, IndexPath ip) override { events.push_back("select " + std::to_string(ip.row)); }
  void didDeselectRowAt(UITableView&, IndexPath ip) override { events.push_back("deselect " + std::to_string(ip.row)); }

  std::vector<int> sections{20};
  std::vector<IndexPath> asked;
  std::vector<std::string> events;
  int rowCountQueries = 0;
};

class UITableViewTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    table = std::make_shared<UITableView>(CGRect{0, 0, 320, 220});  // 28 header + 4.36 rows
    table->registerClass<CountingCell>("Row");
    table->setDataSource(rows);
    table->setDelegate(rows);
    window->addSubview(table);
  }
  std::shared_ptr<Rows> rows = std::make_shared<Rows>();
  std::shared_ptr<UITableView> table;
};

TEST_F(UITableViewTest, ReloadAsksTheDataSourceForTheVisibleRowsOnly) {
  table->reloadData();
  EXPECT_EQ(rows->rowCountQueries, 1);
  EXPECT_EQ(table->numberOfRows(0), 20);
  EXPECT_EQ(rows->asked, (std::vector<IndexPath>{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}));
  EXPECT_EQ(table->contentSize().height, 28 + 20 * 44);
  auto header = std::dynamic_pointer_cast<UITableViewHeaderFooterView>(table->headerView(0));
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->textLabel()->text(), "Pending");
  EXPECT_EQ(table->cellForRow({0, 2})->frame(), (CGRect{0, 28 + 2 * 44, 320, 44}));
  EXPECT_EQ(table->cellForRow({0, 9}), nullptr);

  rows->sections = {3, 2};
  rows->asked.clear();
  table->reloadData();
  EXPECT_EQ(table->numberOfSections(), 2);
  EXPECT_EQ(rows->asked, (std::vector<IndexPath>{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}}));
}

TEST_F(UITableViewTest, ScrolledOutCellsAreReusedWithWhatTheyShowed) {
  table->reloadData();
  std::map<const UITableViewCell*, std::optional<std::string>> shownBefore;
  for (const auto& cell : table->visibleCells()) shownBefore[cell.get()] = cell->textLabel()->text();
  table->scrollToRow({0, 10}, UITableView::ScrollPosition::top, false);
  EXPECT_EQ(table->cellForRow({0, 0}), nullptr);
  const auto visible = table->indexPathsForVisibleRows();
  ASSERT_FALSE(visible.empty());
  EXPECT_EQ(visible.front(), (IndexPath{0, 10}));
  // No new cells were made beyond the first screenful: rows 10... reuse the scrolled-out ones.
  int reused = 0;
  for (const auto& cell : table->visibleCells()) reused += std::static_pointer_cast<CountingCell>(cell)->reuses;
  EXPECT_EQ(reused, static_cast<int>(visible.size()));
  // Row 11 is odd and sets no text: its cell still shows what it showed for its earlier row.
  auto eleven = table->cellForRow({0, 11});
  ASSERT_NE(eleven, nullptr);
  ASSERT_TRUE(shownBefore.contains(eleven.get()));
  EXPECT_EQ(eleven->textLabel()->text(), shownBefore[eleven.get()]);
}

TEST_F(UITableViewTest, TapsSelectAndDeselectThroughTheDelegateButCodeDoesNot) {
  table->reloadData();
  table->selectRow(IndexPath{0, 1}, false, UITableView::ScrollPosition::none);
  EXPECT_TRUE(rows->events.empty());
  EXPECT_TRUE(table->cellForRow({0, 1})->isSelected());
  table->simulateTapRow({0, 3});
  EXPECT_EQ(rows->events, (std::vector<std::string>{"deselect 1", "select 3"}));
  EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 3}));
  EXPECT_FALSE(table->cellForRow({0, 1})->isSelected());
  table->deselectRow({0, 3}, true);
  EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);
  table->allowsSelection = false;
  table->simulateTapRow({0, 2});
  EXPECT_EQ(rows->events.size(), 2u);
  table->simulateTapRow({0, 99});
}

TEST_F(UITableViewTest, MissingRegistrationIsLoggedAndGivesNoCell) {
  EXPECT_EQ(table->dequeueReusableCell("Unknown", {0, 0}), nullptr);
  EXPECT_TRUE(loggedLineContaining("Unknown"));
  UINib::registerNib("SideBarTableViewCell", [](UIResponder*) { return std::make_shared<CountingCell>(); });
  table->registerNib(UINib::named("SideBarTableViewCell"), "Side");
  auto cell = table->dequeueReusableCell("Side", {0, 0});
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->reuseIdentifier(), "Side");
}

TEST_F(UITableViewTest, FirstLayoutLoadsTheData) {
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(rows->rowCountQueries, 1);
  EXPECT_FALSE(table->visibleCells().empty());
}

}  // namespace
}  // namespace platform
