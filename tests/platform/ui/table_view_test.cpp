#include "platform/ui/tables/table_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "platform/foundation/run_loop.h"
#include "platform/ui/label.h"
#include "platform/ui/text/text_field.h"
#include "platform/ui/text/text_view.h"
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

std::string shownText(const std::optional<std::string>& text) { return text ? "\"" + *text + "\"" : "none"; }

std::string rowsOnScreen(const UITableView& table) {
  auto visible = table.indexPathsForVisibleRows();
  std::sort(visible.begin(), visible.end(), [](IndexPath a, IndexPath b) { return a.row < b.row; });
  std::string shown;
  for (const auto& ip : visible) shown += std::to_string(ip.row) + " ";
  return shown;
}

// Where a participant's road depends on them, the stand-in's defaults are the phone's documented
// ones: a fresh text field or text view holds the empty text and a fresh label none; a reload or a
// resize that leaves the content shorter brings the offset back to its end; a reload clears the
// selection.
TEST_F(UITableViewTest, DefaultsAndShorterContentAreThePhones) {
  auto scroller = std::make_shared<UIScrollView>(CGRect{0, 0, 320, 300});
  window->addSubview(scroller);
  // The table scrolled to its end, then reloaded with `count` rows.
  const auto reloadedAtTheEnd = [&](int count) {
    rows->sections = {20};
    table->reloadData();
    table->setContentOffset({0, table->contentSize().height - 220});
    rows->sections = {count};
    table->reloadData();
    return std::to_string(static_cast<int>(table->contentOffset().y)) + " rows " + rowsOnScreen(*table);
  };
  const struct {
    const char* what;
    std::function<std::string()> observed;
    std::string expected;
  } cases[] = {
      {"a fresh text field", [] { return shownText(std::make_shared<UITextField>()->text()); }, "\"\""},
      {"a fresh text view", [] { return shownText(std::make_shared<UITextView>()->text()); }, "\"\""},
      {"a fresh label", [] { return shownText(std::make_shared<UILabel>()->text()); }, "none"},
      {"a table reloaded shorter than its view", [&] { return reloadedAtTheEnd(3); }, "0 rows 0 1 2 "},
      {"a table reloaded shorter than its offset", [&] { return reloadedAtTheEnd(8); }, "160 rows 3 4 5 6 7 "},
      {"a table reloaded as long", [&] { return reloadedAtTheEnd(20); }, "688 rows 15 16 17 18 19 "},
      {"a scroll view whose content gets shorter",
       [&] {
         scroller->setContentSize({320, 1000});
         scroller->setContentOffset({0, 700});
         scroller->setContentSize({320, 400});
         return std::to_string(static_cast<int>(scroller->contentOffset().y));
       },
       "100"},
      {"a scroll view made taller",
       [&] {
         scroller->setContentSize({320, 1000});
         scroller->setContentOffset({0, 700});
         scroller->setFrame({0, 0, 320, 500});
         return std::to_string(static_cast<int>(scroller->contentOffset().y));
       },
       "500"},
      {"the selection after a reload",
       [&] {
         rows->sections = {20};
         table->reloadData();
         table->selectRow(IndexPath{0, 1}, false, UITableView::ScrollPosition::none);
         table->reloadData();
         return table->indexPathForSelectedRow() ? std::string("row kept") : std::string("none");
       },
       "none"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.observed(), c.expected) << c.what;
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

// A card built with fixed frames: a wrapping title, a note under it and a date box beside both.
class CardCell : public UITableViewCell {
 public:
  CardCell(Style style, std::optional<std::string> identifier) : UITableViewCell(style, std::move(identifier)) {
    setFrame({0, 0, 320, 60});
    card->addSubview(title);
    card->addSubview(note);
    card->addSubview(box);
    contentView()->addSubview(card);
    title->setNumberOfLines(lines);
  }
  int lines = 0;
  std::shared_ptr<UIView> card = std::make_shared<UIView>(CGRect{8, 4, 304, 52});
  std::shared_ptr<UILabel> title = std::make_shared<UILabel>(CGRect{8, 4, 200, 20});
  std::shared_ptr<UILabel> note = std::make_shared<UILabel>(CGRect{8, 28, 200, 20});
  std::shared_ptr<UIView> box = std::make_shared<UIView>(CGRect{220, 4, 76, 44});
};

// A cell that places its label from its bounds, 8 points inside.
class InsetCell : public UITableViewCell {
 public:
  using UITableViewCell::UITableViewCell;
  void layoutSubviews() override {
    UITableViewCell::layoutSubviews();
    if (label->superview() == nullptr) contentView()->addSubview(label);
    label->setNumberOfLines(0);
    label->setFrame(contentView()->bounds().insetBy(8, 8));
  }
  std::shared_ptr<UILabel> label = std::make_shared<UILabel>();
};

class FittedRows : public UITableViewDataSource, public UITableViewDelegate {
 public:
  int numberOfRowsInSection(UITableView&, int) override { return static_cast<int>(titles.size()); }
  std::shared_ptr<UITableViewCell> cellForRowAt(UITableView& table, IndexPath ip) override {
    const std::string& text = titles[static_cast<std::size_t>(ip.row)];
    if (inset) {
      auto cell = table.dequeueReusableCell<InsetCell>("Inset", ip);
      cell->label->setText(text);
      return cell;
    }
    auto cell = table.dequeueReusableCell<CardCell>("Card", ip);
    cell->title->setNumberOfLines(lines);
    cell->title->setText(text);
    cell->note->setText("09:30");
    return cell;
  }
  std::vector<std::string> titles;
  bool inset = false;
  int lines = 0;
};

class SelfSizingRowsTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    table->registerClass<CardCell>("Card");
    table->registerClass<InsetCell>("Inset");
    table->estimatedRowHeight = 100;
    table->setDataSource(rows);
    table->setDelegate(rows);
    window->addSubview(table);
  }
  CGFloat lineHeight() const { return UILabel().font().lineHeight(); }
  std::shared_ptr<FittedRows> rows = std::make_shared<FittedRows>();
  std::shared_ptr<UITableView> table = std::make_shared<UITableView>(CGRect{0, 0, 320, 600});
  const std::string longTitle = "Dermatology Life Quality Index for the week before your visit";
};

TEST_F(SelfSizingRowsTest, RowsTakeTheirContentsHeightNotTheEstimate) {
  rows->titles = {"Itch", longTitle, "Sleep"};
  table->reloadData();
  // A short title keeps the card as built: no gap from the estimate.
  EXPECT_EQ(table->rectForRow({0, 0}), (CGRect{0, 0, 320, 60}));
  auto cell = std::dynamic_pointer_cast<CardCell>(table->cellForRow({0, 1}));
  ASSERT_NE(cell, nullptr);
  const CGFloat grown = cell->title->frame().height() - 20;
  EXPECT_GT(cell->title->sizeThatFits({200, 1000}).height, lineHeight() * 2);
  EXPECT_EQ(cell->title->frame().height(), cell->title->sizeThatFits({200, 1000}).height);
  // The note under the title moves down with it, the box beside it stays, the card grows.
  EXPECT_EQ(cell->note->frame(), (CGRect{8, 28 + grown, 200, 20}));
  EXPECT_EQ(cell->box->frame(), (CGRect{220, 4, 76, 44}));
  EXPECT_EQ(cell->card->frame().height(), 52 + grown);
  EXPECT_EQ(table->rectForRow({0, 1}), (CGRect{0, 60, 320, 60 + grown}));
  EXPECT_EQ(cell->frame(), table->rectForRow({0, 1}));
  EXPECT_EQ(table->rectForRow({0, 2}).minY(), 120 + grown);
  EXPECT_EQ(table->contentSize().height, 180 + grown);
}

TEST_F(SelfSizingRowsTest, LineLimitsReuseAndFixedHeightsAreKept) {
  rows->lines = 2;
  rows->titles = {longTitle};
  table->reloadData();
  UILabel twoLines;
  twoLines.setNumberOfLines(2);
  twoLines.setText(longTitle);
  const CGFloat twoLinesHigh = twoLines.sizeThatFits({200, 1000}).height;
  EXPECT_LT(twoLinesHigh, lineHeight() * 2.5);
  EXPECT_EQ(table->rectForRow({0, 0}).height(), 60 + twoLinesHigh - 20);

  // The reused cell starts again from its frames as built.
  rows->lines = 0;
  rows->titles = {"Itch"};
  table->reloadData();
  auto cell = std::dynamic_pointer_cast<CardCell>(table->cellForRow({0, 0}));
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(table->rectForRow({0, 0}).height(), 60);
  EXPECT_EQ(cell->note->frame(), (CGRect{8, 28, 200, 20}));

  table->rowHeight = 90;
  rows->titles = {longTitle};
  table->reloadData();
  EXPECT_EQ(table->rectForRow({0, 0}).height(), 90);
}

TEST_F(SelfSizingRowsTest, CellsLaidOutFromTheirBoundsGrowUntilTheTextFits) {
  rows->inset = true;
  rows->titles = {"Itch", longTitle + " " + longTitle};
  table->reloadData();
  auto cell = std::dynamic_pointer_cast<InsetCell>(table->cellForRow({0, 1}));
  ASSERT_NE(cell, nullptr);
  const CGFloat text = cell->label->sizeThatFits({304, 1000}).height;
  EXPECT_GT(text, lineHeight() * 3);
  EXPECT_GE(cell->label->frame().height(), text);
  EXPECT_LT(cell->label->frame().height(), text + 1);
  EXPECT_EQ(table->rectForRow({0, 0}).height(), 44);
}

}  // namespace
}  // namespace platform
