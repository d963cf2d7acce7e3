/*
 * Runs a collection view with a flow layout over a scripted data source, and checks item frames,
 * which cells are made or reused, selection and registration. Tiles is both data source and
 * delegate and records cell requests, count queries and selection events, so the tests can compare
 * what the view asked for with what is on screen. A reload or the first layout pass fetches the
 * data; changes to the layout are checked after the main run loop has run. Section counts and the
 * first item's size are set on Tiles before the step that should see them.
 */
#include "platform/ui/collections/collection_view.h"

#include <gtest/gtest.h>

#include "platform/foundation/run_loop.h"
#include "platform/ui/label.h"
#include "tests/support/ui_test.h"

namespace platform {
namespace {

// Counts its reuses and leaves its label as it was, so that text from an earlier item stays
// visible to the tests.
class TileCell : public UICollectionViewCell {
 public:
  // Member initialisers run before the constructor's body, so the label already exists here.
  TileCell() { contentView()->addSubview(label); }
  void prepareForReuse() override { ++reuses; }
  std::shared_ptr<UILabel> label = std::make_shared<UILabel>();
  int reuses = 0;
};

class Header : public UICollectionReusableView {
 public:
  std::shared_ptr<UILabel> label = std::make_shared<UILabel>();
};

class Tiles : public UICollectionViewDataSource, public UICollectionViewDelegateFlowLayout {
 public:
  int numberOfSections(UICollectionView&) override { return static_cast<int>(sections.size()); }
  int numberOfItemsInSection(UICollectionView&, int section) override {
    // With one section, each load of the data adds one, which shows whether the view asked again.
    ++itemCountQueries;
    return sections[static_cast<std::size_t>(section)];
  }
  std::shared_ptr<UICollectionViewCell> cellForItemAt(UICollectionView& collection, IndexPath ip) override {
    asked.push_back(ip);
    auto cell = collection.dequeueReusableCell<TileCell>("Tile", ip);
    // Only the first screenful sets a text: later items show what a reused cell showed before.
    if (ip.item() < 9) cell->label->setText("item " + std::to_string(ip.item()));
    return cell;
  }
  std::shared_ptr<UICollectionReusableView> viewForSupplementaryElement(UICollectionView& collection,
                                                                        const std::string& kind,
                                                                        IndexPath ip) override {
    auto header = collection.dequeueReusableSupplementaryView<Header>(kind, "Header", ip);
    header->label->setText("Week " + std::to_string(ip.section + 1));
    return header;
  }
  // Returning nothing leaves the size to the layout's own item size. When set, firstItemSize
  // applies to item 0 of every section.
  std::optional<CGSize> sizeForItemAt(UICollectionView&, Layout&, IndexPath ip) override {
    if (ip.item() == 0 && firstItemSize) return firstItemSize;
    return std::nullopt;
  }
  // Refuses item 13, so that a test can tap an item that exists yet must not be selected.
  bool shouldSelectItemAt(UICollectionView&, IndexPath ip) override { return ip.item() != 13; }
  void didSelectItemAt(UICollectionView&, IndexPath ip) override {
    events.push_back("select " + std::to_string(ip.item()));
  }
  void didDeselectItemAt(UICollectionView&, IndexPath ip) override {
    events.push_back("deselect " + std::to_string(ip.item()));
  }

  std::vector<int> sections{30};
  std::optional<CGSize> firstItemSize;
  std::vector<IndexPath> asked;
  std::vector<std::string> events;
  int itemCountQueries = 0;
};

// 320 wide with insets of 10: three 90-point items a line, spread 15 apart; lines of 50, 10 apart.
class UICollectionViewTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    layout->setItemSize({90, 50});
    layout->setSectionInset({10, 10, 10, 10});
    // Only the 30 matters while scrolling is vertical: the header takes the collection's full
    // width, as the 320 in the frames below shows.
    layout->setHeaderReferenceSize({0, 30});
    // Creating the view loads nothing; a test starts that with reloadData() or by letting the
    // first layout pass run.
    collection = std::make_shared<UICollectionView>(CGRect{0, 0, 320, 200}, layout);
    collection->registerClass<TileCell>("Tile");
    collection->registerSupplementaryClass<Header>(UICollectionView::elementKindSectionHeader, "Header");
    collection->setDataSource(tiles);
    collection->setDelegate(tiles);
    window->addSubview(collection);
  }
  // Gives null for an item that is off screen, as cellForItem does, so callers ask only for
  // visible ones.
  std::shared_ptr<TileCell> tile(int item) {
    return std::static_pointer_cast<TileCell>(collection->cellForItem({0, item}));
  }

  std::shared_ptr<Tiles> tiles = std::make_shared<Tiles>();
  std::shared_ptr<UICollectionViewFlowLayout> layout = std::make_shared<UICollectionViewFlowLayout>();
  std::shared_ptr<UICollectionView> collection;
};

TEST_F(UICollectionViewTest, FlowLayoutGivesCellsRealFrames) {
  tiles->sections = {7, 2};
  collection->reloadData();
  // Full lines reach both insets; the last line of a section keeps the minimum spacing.
  EXPECT_EQ(collection->frameForItem({0, 0}), (CGRect{10, 40, 90, 50}));
  // Three items take 270 of the 300 points between the insets, and the other 30 make two gaps of
  // 15: x is 10, 115 and 220. y is the header's 30 plus the top inset of 10.
  EXPECT_EQ(collection->frameForItem({0, 1}), (CGRect{115, 40, 90, 50}));
  EXPECT_EQ(collection->frameForItem({0, 2}), (CGRect{220, 40, 90, 50}));
  EXPECT_EQ(collection->frameForItem({0, 5}), (CGRect{220, 100, 90, 50}));
  // Lines start 60 apart, at 40, 100 and 160. The third holds item 6 alone and ends at 210; the
  // bottom inset takes the section to 220.
  EXPECT_EQ(collection->frameForItem({0, 6}), (CGRect{10, 160, 90, 50}));
  // Section 1: after section 0's bottom inset (220), its own header and top inset.
  EXPECT_EQ(layout->frameForSupplementaryView(UICollectionView::elementKindSectionHeader, 1),
            (CGRect{0, 220, 320, 30}));
  // The short line is not spread: 10 + 90 + the minimum spacing of 10 gives x 110. y is 220 + 30 +
  // 10.
  EXPECT_EQ(collection->frameForItem({1, 1}), (CGRect{110, 260, 90, 50}));
  // The last line ends at 260 + 50, and the bottom inset brings the height to 320.
  EXPECT_EQ(collection->contentSize(), (CGSize{320, 320}));
  EXPECT_EQ(collection->frameForItem({1, 2}), std::nullopt);
  EXPECT_EQ(tile(2)->frame(), (CGRect{220, 40, 90, 50}));
  EXPECT_EQ(tile(2)->contentView()->frame(), (CGRect{0, 0, 90, 50}));
  auto header = std::dynamic_pointer_cast<Header>(
      collection->supplementaryView(UICollectionView::elementKindSectionHeader, {0, 0}));
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->label->text(), "Week 1");
  EXPECT_EQ(header->frame(), (CGRect{0, 0, 320, 30}));

  // The delegate's size wins; items are centred in the thickness of their line.
  tiles->firstItemSize = CGSize{200, 80};
  // The layout cannot notice that the delegate's answer has changed, so it has to be told; the new
  // frames are there once the loop has run.
  layout->invalidateLayout();
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(collection->frameForItem({0, 0}), (CGRect{10, 40, 200, 80}));
  // 200 + 10 + 90 fills the 300 points, so item 2 wraps. The line is 80 thick, which centres item
  // 1 at 40 + (80 - 50) / 2 = 55, and the next line starts at 40 + 80 + 10 = 130.
  EXPECT_EQ(collection->frameForItem({0, 1}), (CGRect{220, 55, 90, 50}));
  EXPECT_EQ(collection->frameForItem({0, 2}), (CGRect{10, 130, 90, 50}));

  // Sideways: lines run down, one after the other to the right.
  layout->setScrollDirection(UICollectionViewFlowLayout::ScrollDirection::horizontal);
  layout->setHeaderReferenceSize({0, 0});
  tiles->firstItemSize.reset();
  // No invalidateLayout() this time: the layout's setters lead to a new pass by themselves, and it
  // also picks up the cleared firstItemSize.
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(collection->frameForItem({0, 0}), (CGRect{10, 10, 90, 50}));
  // Between the insets there are 180 points of height. Three items take 150 and leave two gaps of
  // 15, so item 1 is at 10 + 50 + 15 = 75. The next column starts at 10 + 90 + 10 = 110.
  EXPECT_EQ(collection->frameForItem({0, 1}), (CGRect{10, 75, 90, 50}));
  EXPECT_EQ(collection->frameForItem({0, 3}), (CGRect{110, 10, 90, 50}));
}

TEST_F(UICollectionViewTest, ReloadAsksTheDataSourceForTheVisibleItemsOnly) {
  collection->reloadData();
  EXPECT_EQ(tiles->itemCountQueries, 1);
  EXPECT_EQ(collection->numberOfItems(0), 30);
  // Lines at 40, 100 and 160 show in 200 points; the fourth at 220 does not.
  std::vector<IndexPath> firstScreen;
  for (int i = 0; i < 9; ++i) firstScreen.push_back({0, i});
  EXPECT_EQ(tiles->asked, firstScreen);
  EXPECT_EQ(collection->indexPathsForVisibleItems(), firstScreen);
  EXPECT_EQ(collection->cellForItem({0, 9}), nullptr);

  tiles->sections = {2, 1};
  tiles->asked.clear();
  collection->reloadData();
  EXPECT_EQ(collection->numberOfSections(), 2);
  // Both sections fit on the screen, and their cells are asked for in order, section by section.
  EXPECT_EQ(tiles->asked, (std::vector<IndexPath>{{0, 0}, {0, 1}, {1, 0}}));
}

TEST_F(UICollectionViewTest, ScrolledOutCellsAreReusedWithWhatTheyShowed) {
  collection->reloadData();
  // The raw pointers only serve to recognise the same cells after scrolling; they are not
  // dereferenced.
  std::set<UICollectionViewCell*> made;
  for (const auto& cell : collection->visibleCells()) made.insert(cell.get());
  // Item 21 would be at the top, but the offset stops at the end of the content.
  collection->scrollToItem({0, 21}, UICollectionView::ScrollPosition::top, false);
  // Thirty items make ten lines: 30 + 10 + 10 * 50 + 9 * 10 + 10 = 640. Item 21's line starts at
  // 460, past the largest offset of 440.
  EXPECT_EQ(collection->contentOffset().y, 640 - 200);
  EXPECT_EQ(collection->cellForItem({0, 0}), nullptr);
  const auto visible = collection->indexPathsForVisibleItems();
  // Between 440 and 640 the lines at 400, 460, 520 and 580 show, the first by its last 10 points.
  // Four lines of three are items 18 to 29.
  ASSERT_EQ(visible.size(), 12u);
  EXPECT_EQ(visible.front(), (IndexPath{0, 18}));
  // The first screen's nine cells are handed out again before any new one is made.
  int reused = 0;
  for (const auto& cell : collection->visibleCells()) {
    const int count = std::static_pointer_cast<TileCell>(cell)->reuses;
    // A cell from the first screen has been through prepareForReuse() once; the three extra cells
    // needed for twelve items are new and have not.
    EXPECT_EQ(count, made.contains(cell.get()) ? 1 : 0);
    reused += count;
  }
  EXPECT_EQ(reused, 9);
  // A reused cell still shows the text of the item it showed before; a new one shows none.
  int stale = 0;
  for (int item = 18; item < 30; ++item) {
    const auto& text = tile(item)->label->text();
    if (text) {
      // Leftover text names one of the items 0 to 8, so it cannot match the item that the cell now
      // stands for.
      EXPECT_NE(text, "item " + std::to_string(item));
      ++stale;
    }
  }
  EXPECT_EQ(stale, 9);
}

TEST_F(UICollectionViewTest, TapsSelectAndDeselectThroughTheDelegateButCodeDoesNot) {
  collection->reloadData();
  collection->selectItem(IndexPath{0, 1}, false, UICollectionView::ScrollPosition::none);
  EXPECT_TRUE(tiles->events.empty());
  EXPECT_TRUE(tile(1)->isSelected());
  // With single selection a tap first deselects the old item, with an event of its own, even
  // though code had selected it.
  collection->simulateSelectItem({0, 3});
  EXPECT_EQ(tiles->events, (std::vector<std::string>{"deselect 1", "select 3"}));
  EXPECT_FALSE(tile(1)->isSelected());
  EXPECT_TRUE(tile(3)->isSelected());
  EXPECT_EQ(collection->indexPathsForSelectedItems(), (std::vector<IndexPath>{{0, 3}}));

  tiles->events.clear();
  collection->simulateSelectItem({0, 13});  // the delegate refuses it
  collection->simulateSelectItem({0, 99});  // no such item
  EXPECT_TRUE(tiles->events.empty());

  // Several at once: a second tap deselects.
  collection->allowsMultipleSelection = true;
  collection->simulateSelectItem({0, 4});
  // Item 3 is still selected from the first part; allowing several selections did not clear it, so
  // this tap takes it out.
  collection->simulateSelectItem({0, 3});
  EXPECT_EQ(tiles->events, (std::vector<std::string>{"select 4", "deselect 3"}));
  EXPECT_EQ(collection->indexPathsForSelectedItems(), (std::vector<IndexPath>{{0, 4}}));

  // A reused cell shows its new item's selection, and a reload clears it.
  collection->deselectItem({0, 4}, false);
  // Item 25 is off screen until this scrolls to it, so its cell appears only now and must take up
  // the selection.
  collection->selectItem(IndexPath{0, 25}, false, UICollectionView::ScrollPosition::centeredVertically);
  EXPECT_TRUE(collection->cellForItem({0, 25})->isSelected());
  collection->reloadData();
  EXPECT_TRUE(collection->indexPathsForSelectedItems().empty());
  collection->allowsSelection = false;
  collection->simulateSelectItem({0, 25});
  // Still the two events from the taps on items 4 and 3: the calls from code, the reload and the
  // tap with selection switched off add none.
  EXPECT_EQ(tiles->events.size(), 2u);
}

TEST_F(UICollectionViewTest, CellsComeFromNibsAndAMissingRegistrationIsLogged) {
  // An identifier without a registration gives null and a log line, so a caller has to check the
  // result.
  EXPECT_EQ(collection->dequeueReusableCell("Unknown", {0, 0}), nullptr);
  EXPECT_TRUE(loggedLineContaining("Unknown"));
  // The nib is a builder function registered under a name, which named() then looks up. The reuse
  // identifier is a separate argument that happens to have the same text.
  UINib::registerNib("PhotoCollectionViewCell", [](UIResponder*) { return std::make_shared<TileCell>(); });
  collection->registerNib(UINib::named("PhotoCollectionViewCell"), "PhotoCollectionViewCell");
  auto cell = collection->dequeueReusableCell<TileCell>("PhotoCollectionViewCell", {0, 0});
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->reuseIdentifier(), "PhotoCollectionViewCell");
  EXPECT_EQ(cell->contentView()->superview(), cell);
}

TEST_F(UICollectionViewTest, FirstLayoutLoadsTheDataAndANewLayoutPlacesItAgain) {
  // No reloadData() here: the first layout pass loads the data by itself.
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(tiles->itemCountQueries, 1);
  EXPECT_EQ(collection->visibleCells().size(), 9u);
  auto wide = std::make_shared<UICollectionViewFlowLayout>();
  wide->setItemSize({300, 100});
  // The new layout places the same items again without counting them anew, so the query count
  // stays at one.
  collection->setCollectionViewLayout(wide);
  RunLoop::main().runUntilIdle();
  // One item a line, at the leading edge.
  EXPECT_EQ(collection->frameForItem({0, 1}), (CGRect{0, 110, 300, 100}));
  // Item 0 covers 0 to 100 and item 1 covers 110 to 210, which the 200-point view cuts but still
  // shows. Item 2 would start at 220 and is out of sight.
  EXPECT_EQ(collection->indexPathsForVisibleItems(), (std::vector<IndexPath>{{0, 0}, {0, 1}}));
  EXPECT_EQ(tiles->itemCountQueries, 1);
}

}  // namespace
}  // namespace platform
