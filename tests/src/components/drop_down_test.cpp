#include "src/components/drop_down.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/run_loop.h"
#include "src/components/component_scenes.h"
#include "src/components/keyboard_listener.h"
#include "tests/support/ui_test.h"

namespace app {
namespace {

using platform::CGRect;

class DropDownTest : public platform::UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    useTestClock();
    registerComponentScenes();
    DropDown::startListeningToKeyboard();
    platform::NotificationCenter::defaultCenter().post(keyboardWillHideNotification);
  }
  void TearDown() override {
    if (auto shown = DropDown::shownDropDown()) shown->hide();
    UITest::TearDown();
  }
  // A 200 x 40 anchor at `origin`, and a list of `rows` opening under it.
  std::shared_ptr<DropDown> makeDropDown(platform::CGPoint origin, int rows) {
    anchor = std::make_shared<platform::UIView>(CGRect{origin, {200, 40}});
    window->addSubview(anchor);
    auto dropDown = DropDown::make();
    dropDown->setAnchorView(anchor);
    dropDown->setBottomOffset({0, 40});
    std::vector<std::string> items;
    for (int i = 0; i < rows; ++i) items.push_back("Row " + std::to_string(i));
    dropDown->setDataSource(items);
    return dropDown;
  }
  static CGRect listFrame(const DropDown& dropDown) { return dropDown.tableViewContainer()->frame(); }

  std::shared_ptr<platform::UIView> anchor;
};

TEST_F(DropDownTest, OpensUnderTheAnchorAndCoversTheWindow) {
  auto dropDown = makeDropDown({20, 100}, 3);
  const auto [shown, offscreen] = dropDown->show();
  EXPECT_TRUE(shown);
  EXPECT_EQ(offscreen, 0);
  EXPECT_EQ(listFrame(*dropDown), (CGRect{{20, 140}, {200, 132}}));
  EXPECT_EQ(dropDown->superview(), window);
  EXPECT_EQ(dropDown->frame(), window->bounds());
  EXPECT_EQ(DropDown::shownDropDown(), dropDown);
  EXPECT_EQ(dropDown->alpha(), 1);
  EXPECT_EQ(dropDown->accessibilityIdentifier(), "drop_down");
  EXPECT_EQ(dropDown->tableView()->numberOfRows(0), 3);
  EXPECT_EQ(dropDown->tableView()->cellForRow({0, 1})->subviews().empty(), false);
}

TEST_F(DropDownTest, PlacementAboveOrBelowTheAnchor) {
  struct Case {
    const char* name;
    double anchorY;
    int rows;
    DropDownDirection direction;
    double y, height, offscreen;
  };
  const Case cases[] = {
      // Fits below: stays below even though it would fit above too.
      {"fits below", 400, 3, DropDownDirection::any, 440, 132, 0},
      // Cut below, fits above: opens upwards, its bottom on the anchor's bottom.
      {"flips up", 700, 5, DropDownDirection::any, 520, 220, 0},
      // Cut the same both ways (478 points): the lower frame wins.
      {"tie keeps below", 382, 20, DropDownDirection::any, 422, 402, 478},
      // Forced up: never closer than 20 points to the window's top.
      {"top limit", 100, 10, DropDownDirection::top, 20, 120, 320},
      // Forced down: ends 20 points above the window's bottom (844).
      {"bottom limit", 600, 10, DropDownDirection::bottom, 640, 184, 256},
  };
  for (const Case& c : cases) {
    auto dropDown = makeDropDown({20, c.anchorY}, c.rows);
    dropDown->direction = c.direction;
    const auto [shown, offscreen] = dropDown->show();
    EXPECT_TRUE(shown) << c.name;
    EXPECT_DOUBLE_EQ(offscreen, c.offscreen) << c.name;
    EXPECT_EQ(listFrame(*dropDown), (CGRect{{20, c.y}, {200, c.height}})) << c.name;
    EXPECT_EQ(dropDown->tableView()->isScrollEnabled, c.offscreen > 0) << c.name;
    dropDown->hide();
  }
}

TEST_F(DropDownTest, KeepsTwentyPointsAboveTheKeyboardAndFollowsIt) {
  auto dropDown = makeDropDown({20, 100}, 10);  // rows from 140 to 580
  platform::NotificationCenter::defaultCenter().post(keyboardWillShowNotification, nullptr,
                                                     keyboardUserInfo({{0, 500}, {390, 344}}));
  const auto [shown, offscreen] = dropDown->show();
  EXPECT_TRUE(shown);
  EXPECT_DOUBLE_EQ(offscreen, 100);
  EXPECT_EQ(listFrame(*dropDown), (CGRect{{20, 140}, {200, 340}}));

  platform::NotificationCenter::defaultCenter().post(keyboardWillHideNotification, nullptr,
                                                     keyboardUserInfo({{0, 844}, {390, 344}}));
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(listFrame(*dropDown), (CGRect{{20, 140}, {200, 440}}));

  dropDown->setOffsetFromWindowBottom(300);  // limit 844 - 20 - 300 = 524
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(listFrame(*dropDown), (CGRect{{20, 140}, {200, 384}}));
}

TEST_F(DropDownTest, WideListsMoveLeftOrTakeTheWholeWidth) {
  auto dropDown = makeDropDown({200, 100}, 2);
  dropDown->setWidth(300);
  dropDown->show();
  EXPECT_EQ(listFrame(*dropDown).origin.x, 90);
  dropDown->setWidth(500);
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(listFrame(*dropDown), (CGRect{{0, 140}, {390, 88}}));
}

TEST_F(DropDownTest, BarButtonItemInTheRightHalfAlignsRightEdges) {
  auto item = std::make_shared<platform::UIBarButtonItem>(std::make_shared<platform::UIView>(CGRect{{300, 50}, {40, 30}}));
  window->addSubview(item->customView);
  auto dropDown = DropDown::make();
  dropDown->setAnchorItem(item);
  dropDown->setWidth(120);
  dropDown->setDataSource({"A", "B"});
  dropDown->show();
  EXPECT_EQ(dropDown->bottomOffset().x, -80);
  EXPECT_DOUBLE_EQ(listFrame(*dropDown).maxX(), 340);
  // Such a list keeps no selected row.
  int chosen = -1;
  dropDown->selectionAction = [&](int index, const std::string&) { chosen = index; };
  dropDown->tableView()->simulateTapRow({0, 1});
  EXPECT_EQ(chosen, 1);
  EXPECT_TRUE(dropDown->selectedRowIndices.empty());
}

TEST_F(DropDownTest, NothingToShowIsNeverShown) {
  auto dropDown = makeDropDown({20, 100}, 0);
  const auto [shown, offscreen] = dropDown->show();
  EXPECT_FALSE(shown);
  EXPECT_EQ(offscreen, 0);
  EXPECT_TRUE(dropDown->isHidden());
  EXPECT_EQ(DropDown::shownDropDown(), nullptr);
}

TEST_F(DropDownTest, OneDropDownAtATime) {
  std::vector<std::string> journal;
  auto first = makeDropDown({20, 100}, 2);
  first->cancelAction = [&] { journal.push_back("first cancel"); };
  auto second = makeDropDown({20, 300}, 2);
  second->willShowAction = [&] { journal.push_back("second will show"); };
  first->show();
  EXPECT_EQ(first->show(), (std::pair<bool, double>{true, 0}));
  second->show();
  EXPECT_EQ(journal, (std::vector<std::string>{"first cancel", "second will show"}));
  EXPECT_EQ(DropDown::shownDropDown(), second);
  platform::RunLoop::main().runFor(0.2);
  EXPECT_TRUE(first->isHidden());
  EXPECT_EQ(first->superview(), nullptr);
}

TEST_F(DropDownTest, ChoosingARowReportsItAndFadesOut) {
  auto dropDown = makeDropDown({20, 100}, 3);
  std::vector<std::string> chosen;
  bool cancelled = false;
  dropDown->selectionAction = [&](int index, const std::string& item) {
    chosen.push_back(std::to_string(index) + " " + item);
  };
  dropDown->cancelAction = [&] { cancelled = true; };
  dropDown->show();
  dropDown->tableView()->simulateTapRow({0, 2});
  EXPECT_EQ(chosen, (std::vector<std::string>{"2 Row 2"}));
  EXPECT_EQ(dropDown->selectedRowIndices, (DropDown::Indices{2}));
  EXPECT_EQ(dropDown->selectedItem(), "Row 2");
  EXPECT_FALSE(cancelled);
  EXPECT_EQ(DropDown::shownDropDown(), nullptr);
  EXPECT_EQ(platform::UIView::lastAnimation()->options, DropDown::defaultAnimationExitOptions);
  EXPECT_EQ(dropDown->superview(), window);
  platform::RunLoop::main().runFor(0.16);
  EXPECT_EQ(dropDown->superview(), nullptr);
}

TEST_F(DropDownTest, MultipleSelectionStaysOpenAndReportsTheRest) {
  auto dropDown = makeDropDown({20, 100}, 4);
  std::vector<int> reported;
  dropDown->multiSelectionAction = [&](const std::vector<int>& indices, const std::vector<std::string>&) {
    reported = indices;
  };
  dropDown->show();
  dropDown->tableView()->simulateTapRow({0, 1});
  dropDown->tableView()->simulateTapRow({0, 3});
  EXPECT_EQ(reported, (std::vector<int>{1, 3}));
  dropDown->tableView()->simulateTapRow({0, 1});
  EXPECT_EQ(reported, (std::vector<int>{3}));
  EXPECT_EQ(DropDown::shownDropDown(), dropDown);
}

TEST_F(DropDownTest, SelectionBookkeeping) {
  auto dropDown = makeDropDown({20, 100}, 3);
  dropDown->show();
  dropDown->selectRows(DropDown::Indices{0, 2, 7, -1});  // outside the list: ignored
  EXPECT_EQ(dropDown->selectedRowIndices, (DropDown::Indices{0, 2}));
  dropDown->deselectRow(0);
  EXPECT_EQ(dropDown->selectedRowIndices, (DropDown::Indices{0, 2}));
  dropDown->deselectRowAt(0);
  EXPECT_EQ(dropDown->selectedRowIndices, (DropDown::Indices{2}));
  dropDown->setDataSource({"X"});
  EXPECT_TRUE(dropDown->selectedRowIndices.empty());
  platform::RunLoop::main().runUntilIdle();
  EXPECT_FALSE(dropDown->indexForSelectedRow());
  dropDown->selectRowAt(0);
  EXPECT_EQ(dropDown->selectedItem(), "X");
  dropDown->selectRowAt(std::nullopt);
  EXPECT_TRUE(dropDown->selectedRowIndices.empty());
}

TEST_F(DropDownTest, TouchesOutsideTheListByDismissMode) {
  struct Case { DismissMode mode; bool hides; bool passesOn; };
  for (const Case c : {Case{DismissMode::onTap, true, false}, Case{DismissMode::automatic, true, true},
                       Case{DismissMode::manual, false, false}}) {
    auto dropDown = makeDropDown({20, 100}, 2);
    dropDown->setDismissMode(c.mode);
    int cancels = 0;
    dropDown->cancelAction = [&] { ++cancels; };
    dropDown->show();
    auto inside = dropDown->hitTest({30, 150});
    ASSERT_NE(inside, nullptr);
    EXPECT_TRUE(inside->isDescendant(*dropDown->tableView())) << static_cast<int>(c.mode);
    const platform::CGPoint outside{300, 700};
    if (c.mode == DismissMode::automatic) {
      EXPECT_EQ(dropDown->hitTest(outside), nullptr);
    } else {
      dropDown->simulateTouch(outside);
    }
    EXPECT_EQ(DropDown::shownDropDown() == nullptr, c.hides) << static_cast<int>(c.mode);
    EXPECT_EQ(cancels, c.hides ? 1 : 0) << static_cast<int>(c.mode);
    dropDown->hide();
  }
}

TEST_F(DropDownTest, RowsShowTheConfiguredTextAndLook) {
  auto dropDown = makeDropDown({20, 100}, 2);
  dropDown->setCellConfiguration([](int index, const std::string& item) { return item + "!" + std::to_string(index); });
  dropDown->setTextColor(platform::UIColor::red());
  dropDown->show();
  auto cell = std::dynamic_pointer_cast<DropDownCell>(dropDown->tableView()->cellForRow({0, 1}));
  ASSERT_TRUE(cell);
  auto label = cell->optionLabel.lock();
  EXPECT_EQ(label->text(), "Row 1!1");
  EXPECT_EQ(label->textColor(), platform::UIColor::red());
  EXPECT_EQ(cell->selectedBackgroundColor, DropDownDefaults::selectionBackgroundColor);
  cell->setSelected(true, false);
  EXPECT_EQ(cell->backgroundColor(), DropDownDefaults::selectionBackgroundColor);
  cell->setHighlighted(false, false);
  EXPECT_EQ(cell->backgroundColor(), platform::UIColor::clear());
}

}  // namespace
}  // namespace app
