// Each standard element drawn into the window's snapshot where the participant would see it,
// probed by its colours and the ink of its texts, and listed alike by the console's outline.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/foundation/run_loop.h"
#include "platform/graphics/image.h"
#include "platform/graphics/text_layer.h"
#include "platform/ui/controllers/alert_controller.h"
#include "platform/ui/controls/activity_indicator_view.h"
#include "platform/ui/controls/progress_view.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "platform/ui/controls/date_picker.h"
#include "platform/ui/controls/picker_view.h"
#include "platform/ui/controls/segmented_control.h"
#include "platform/ui/controls/slider.h"
#include "platform/ui/controls/switch.h"
#include "platform/ui/image_view.h"
#include "platform/ui/driver/screen_outline.h"
#include "platform/ui/label.h"
#include "platform/ui/rendering/alert_layout.h"
#include "platform/ui/rendering/snapshot.h"
#include "platform/ui/tables/table_view_cell.h"
#include "platform/ui/text/text_view.h"
#include "tests/support/pixel_probe.h"
#include "tests/support/ui_test.h"

namespace platform {
namespace {

using testing::HasSubstr;
using testing::Not;
using testing_support::darkPixels;
using testing_support::pixelAtPoint;
using testing_support::pixelsNear;
using testing_support::Rgba;

// Colours as they appear in the snapshot's bytes, red, green, blue and alpha. Tests match them
// within a tolerance, since the edges of glyphs and shapes blend with the ground behind them.
constexpr Rgba kSystemBlue{0, 122, 255, 255};
constexpr Rgba kSystemRed{255, 59, 48, 255};
constexpr Rgba kSystemGreen{52, 199, 89, 255};
constexpr Rgba kSystemGray{142, 142, 147, 255};
constexpr Rgba kBarGrey{247, 247, 247, 255};

// Gives each test a blank white screen and two views of the same state: the drawn picture and the
// text outline. Tests that need their own root, such as a navigation controller, show that one and
// leave the screen unused.
class ElementSnapshotTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    screen = std::make_shared<UIViewController>();
    screen->view()->setBackgroundColor(UIColor::white());
  }

  // The window as drawn now, also kept as a PNG in VELM_SNAPSHOT_DIR (the test's folder when
  // unset) for a person to look at.
  std::shared_ptr<UIImage> snapshot(const std::string& name) {
    // Lets pending work on the main loop finish first, so the picture shows the settled state and
    // not one halfway through a presentation.
    RunLoop::main().runUntilIdle();
    const char* folder = std::getenv("VELM_SNAPSHOT_DIR");
    // These are EXPECTs because gtest's ASSERT macros return without a value and cannot be used in
    // a function that returns one.
    EXPECT_TRUE(renderSnapshot(*window, (folder ? std::filesystem::path(folder) : dataFolder()) /
                                            ("element_" + name + ".png")));
    // The probed image is drawn afresh from the window, not read back from the PNG, so the tests
    // do not depend on the file.
    auto image = snapshotImage(*window);
    EXPECT_NE(image, nullptr);
    return image;
  }
  std::string outline() const { return screenOutline(ScreenDriver()); }
  // Puts the view on the plain white screen.
  template <class View>
  std::shared_ptr<View> place(std::shared_ptr<View> view) {
    // The first view placed also shows the screen; later ones find a root in the window and are
    // just added. The concrete type is returned so that callers can go on setting it up.
    screen->view()->addSubview(view);
    if (!window->rootViewController()) show(screen);
    return view;
  }

  std::shared_ptr<UIViewController> screen;
};

// The layout is computed a second time from the same alert and window bounds, so its rectangles
// are in window coordinates and can be probed directly. The dimming turns white into 153, since
// 255 × 0.6 = 153: black laid over it at 40 percent.
TEST_F(ElementSnapshotTest, AlertShowsItsTextsAndButtonsOverADimmedScreen) {
  show(screen);
  auto alert = std::make_shared<UIAlertController>("Leave the study?", "Your answers are kept for the study team.",
                                                   UIAlertController::Style::alert);
  alert->addAction(std::make_shared<UIAlertAction>("Stay", UIAlertAction::Style::cancel, nullptr));
  alert->addAction(std::make_shared<UIAlertAction>("Leave", UIAlertAction::Style::destructive, nullptr));
  screen->present(alert, false);
  auto image = snapshot("alert");

  const AlertLayout layout = layoutAlert(*alert, window->bounds());
  EXPECT_NEAR(layout.box.midY(), window->bounds().midY(), 1);
  // The white screen shows dimmed around the box; the box is light.
  EXPECT_TRUE(pixelAtPoint(*image, 5, 5).near({153, 153, 153, 255}, 3)) << pixelAtPoint(*image, 5, 5);
  // Six points in from the left edge at mid-height, close enough to the side to meet the box's
  // ground.
  EXPECT_TRUE(pixelAtPoint(*image, layout.box.minX() + 6, layout.box.midY()).near(kBarGrey, 2));
  EXPECT_GT(darkPixels(*image, layout.title), 100);
  EXPECT_GT(darkPixels(*image, layout.message), 100);
  // Title and message do not run into each other: the message lies wholly below the title.
  EXPECT_GE(layout.message.minY(), layout.title.maxY());
  // The two short buttons sit side by side: the cancel one in the tint, the destructive one red.
  ASSERT_TRUE(layout.buttonsSideBySide);
  // The buttons stand in the order the actions were added here: 0 is "Stay", 1 is "Leave". The
  // check for no red in the first shows that the colours are not swapped or spread over both.
  EXPECT_GT(pixelsNear(*image, layout.buttons[0], kSystemBlue, 40), 30);
  EXPECT_EQ(pixelsNear(*image, layout.buttons[0], kSystemRed, 40), 0);
  EXPECT_GT(pixelsNear(*image, layout.buttons[1], kSystemRed, 40), 30);
  EXPECT_THAT(outline(), HasSubstr("Alert \"Leave the study?\": \"Your answers are kept for the study team.\"\n"
                                   "  [Stay] [Leave]\n"));
}

// Follows one screen through an alert with a field and a stack of buttons, then a sheet, and ends
// with a sheet that is only laid out and never presented.
TEST_F(ElementSnapshotTest, AlertFieldsSitInTheBoxAndSheetsStackAtTheBottom) {
  show(screen);
  auto alert = std::make_shared<UIAlertController>("Passcode", std::nullopt, UIAlertController::Style::alert);
  alert->addTextField([](UITextField& field) { field.setText("4711"); });
  // "Cancel" has the default style here, so all three buttons are expected in the same blue and
  // only their number decides how they are arranged.
  for (const char* title : {"Check again later", "Send a new code", "Cancel"}) {
    alert->addAction(std::make_shared<UIAlertAction>(title, UIAlertAction::Style::defaultStyle, nullptr));
  }
  screen->present(alert, false);
  auto image = snapshot("alert_field");
  const AlertLayout layout = layoutAlert(*alert, window->bounds());
  ASSERT_EQ(layout.fields.size(), 1u);
  const auto& field = alert->textFields()[0];
  // Converting to a null view gives window coordinates, the same as the layout's. This checks the
  // real field view, not merely the rectangle the layout set aside for it.
  EXPECT_TRUE(layout.box.contains(field->convert(field->bounds(), nullptr)));
  EXPECT_GT(darkPixels(*image, layout.fields[0]), 50);  // the field's text inside its box
  // Three buttons stack one under the other, each with its blue title.
  ASSERT_EQ(layout.buttons.size(), 3u);
  for (const CGRect& button : layout.buttons) EXPECT_GT(pixelsNear(*image, button, kSystemBlue, 40), 30);
  EXPECT_GE(layout.buttons[1].minY(), layout.buttons[0].maxY());

  // As in UIKit, a screen presents one controller at a time, so the alert must be gone, with the
  // loop run to finish it, before the sheet can come up.
  alert->dismiss(false);
  RunLoop::main().runUntilIdle();
  auto sheet = std::make_shared<UIAlertController>("Add a photo", std::nullopt, UIAlertController::Style::actionSheet);
  sheet->addAction(std::make_shared<UIAlertAction>("Camera", UIAlertAction::Style::defaultStyle, nullptr));
  screen->present(sheet, false);
  image = snapshot("action_sheet");
  const AlertLayout sheetLayout = layoutAlert(*sheet, window->bounds());
  EXPECT_GT(sheetLayout.box.minY(), window->bounds().midY());
  EXPECT_GT(darkPixels(*image, sheetLayout.title), 50);
  EXPECT_GT(pixelsNear(*image, sheetLayout.buttons[0], kSystemBlue, 40), 30);

  // Without a title or a message the first button starts the box.
  auto bare = std::make_shared<UIAlertController>(std::nullopt, std::nullopt, UIAlertController::Style::actionSheet);
  bare->addAction(std::make_shared<UIAlertAction>("Cream", UIAlertAction::Style::defaultStyle, nullptr));
  // The layout needs no presentation: it works from the controller and the bounds alone.
  const AlertLayout bareLayout = layoutAlert(*bare, window->bounds());
  EXPECT_EQ(bareLayout.buttons[0].minY(), bareLayout.box.minY());
  // With nothing but one button, box and button are equally high, so no empty space is kept for
  // the absent texts.
  EXPECT_EQ(bareLayout.box.size.height, bareLayout.buttons[0].size.height);
}

// An alert's view stands for its box: a subview's frame counts from the box's corner and not from
// the screen's, and the outline lists it between the title and the buttons.
TEST_F(ElementSnapshotTest, ViewsAddedToAnAlertsViewLieInItsBox) {
  show(screen);
  // Blank lines in the title make room for the added view, as screens with a picker in an alert do.
  auto alert = std::make_shared<UIAlertController>(std::string(4, '\n'), std::nullopt, UIAlertController::Style::alert);
  alert->addAction(std::make_shared<UIAlertAction>("Ok", UIAlertAction::Style::defaultStyle, nullptr));
  auto added = std::make_shared<UIView>(CGRect{10, 15, 60, 30});
  added->setBackgroundColor(UIColor::systemRed());
  added->setAccessibilityIdentifier("added");
  alert->view()->addSubview(added);
  screen->present(alert, false);
  auto image = snapshot("alert_subview");

  const AlertLayout layout = layoutAlert(*alert, window->bounds());
  const CGRect onScreen = added->convert(added->bounds(), nullptr);
  // The frame's origin of (10, 15) is added to the box's corner; the size stays 60 by 30.
  EXPECT_EQ(onScreen, (CGRect{layout.box.minX() + 10, layout.box.minY() + 15, 60, 30}));
  // The inset leaves 56 by 26 points, an area of 1456, so even at one pixel per point a filled
  // view passes 1000. It also keeps the blended edges out of the count.
  EXPECT_GT(pixelsNear(*image, onScreen.insetBy(2, 2), kSystemRed, 10), 1000);
  // The top of the screen stays dimmed, with nothing drawn over it.
  EXPECT_EQ(pixelsNear(*image, {0, 0, window->bounds().size.width, layout.box.minY()}, kSystemRed, 60), 0);
  // The four line breaks of the title are printed as they are, and the view is named by its class
  // and its identifier.
  EXPECT_THAT(outline(), HasSubstr("Alert \"\n\n\n\n\"\n  UIView #added\n  [Ok]\n"));
}

// Pushes a second screen so that the bar has all three parts, probes each in its own stretch of
// the bar, then hides the bar and expects the same stretch to be empty.
TEST_F(ElementSnapshotTest, NavigationBarShowsTitleBackButtonAndBarButtons) {
  auto root = std::make_shared<UIViewController>();
  root->setTitle("Home");
  auto detail = std::make_shared<UIViewController>();
  detail->setTitle("Details");
  detail->navigationItem().setRightBarButtonItem(
      std::make_shared<UIBarButtonItem>("Save", UIBarButtonItem::Style::done, nullptr));
  auto navigation = UINavigationController::withRoot(root);
  show(navigation);
  navigation->pushViewController(detail, false);
  auto image = snapshot("navigation_bar");

  const CGRect bar = navigation->navigationBar().frame();
  // The bar starts 47 points down, below the status bar, and ends at 47 + 44 = 91.
  EXPECT_EQ(bar, (CGRect{0, 47, 390, 44}));
  EXPECT_TRUE(pixelAtPoint(*image, 200, 10).near(kBarGrey, 2));  // behind the status bar too
  // The probed stretch runs from 145 to 245, centred on 195, the middle of the 390-point window.
  EXPECT_GT(darkPixels(*image, {145, bar.minY(), 100, bar.size.height}), 100);  // "Details", centred
  EXPECT_GT(pixelsNear(*image, {0, bar.minY(), 120, bar.size.height}, kSystemBlue, 40), 50);  // < Home
  EXPECT_GT(pixelsNear(*image, {300, bar.minY(), 90, bar.size.height}, kSystemBlue, 40), 50);  // Save
  // Starts one point below the bar, so that the bar's lower edge does not count as ink.
  EXPECT_EQ(darkPixels(*image, {0, bar.maxY() + 1, 390, 100}), 0);
  EXPECT_THAT(outline(), HasSubstr("UIViewController \"Details\" <back [Save]"));

  // Both screens stay on the stack; only the bar goes, and with it the back button and the bar
  // button in the outline.
  navigation->setNavigationBarHidden(true, false);
  image = snapshot("navigation_bar_hidden");
  EXPECT_EQ(darkPixels(*image, {0, bar.minY(), 390, bar.size.height}), 0);
  EXPECT_EQ(pixelsNear(*image, {0, bar.minY(), 390, bar.size.height}, kSystemBlue, 40), 0);
  EXPECT_THAT(outline(), Not(HasSubstr("<back")));
  EXPECT_THAT(outline(), Not(HasSubstr("[Save]")));
}

// Walks through the sources of the title from weakest to strongest: "Back" when the screen beneath
// has nothing to offer, then that screen's title, then its own back item. No title at all is given
// at the root or when the top screen hides the button.
TEST_F(ElementSnapshotTest, BackButtonReadsTheScreenBeneath) {
  auto root = std::make_shared<UIViewController>();
  auto top = std::make_shared<UIViewController>();
  auto navigation = UINavigationController::withRoot(root);
  show(navigation);
  EXPECT_EQ(navigation->backButtonTitle(), std::nullopt);  // at the root
  navigation->pushViewController(top, false);
  EXPECT_EQ(navigation->backButtonTitle(), "Back");  // beneath has no title
  root->setTitle("Diary");
  EXPECT_EQ(navigation->backButtonTitle(), "Diary");
  // The back item belongs to the screen one returns to, whereas hiding the button, below, is set
  // on the screen being shown.
  root->navigationItem().backBarButtonItem =
      std::make_shared<UIBarButtonItem>("Entries", UIBarButtonItem::Style::plain, nullptr);
  EXPECT_EQ(navigation->backButtonTitle(), "Entries");
  top->navigationItem().hidesBackButton = true;
  EXPECT_EQ(navigation->backButtonTitle(), std::nullopt);
}

// The first tab is selected without being asked for, so "Home" is expected in the tint and "Data"
// in grey.
TEST_F(ElementSnapshotTest, TabBarShowsItemsInTheirTintsWithBadges) {
  auto home = std::make_shared<UIViewController>();
  home->setTitle("Home");
  auto data = std::make_shared<UIViewController>();
  data->setTitle("Data");
  data->tabBarItem()->badgeValue = "3";
  auto tabs = std::make_shared<UITabBarController>();
  tabs->setViewControllers({home, data}, false);
  // 0x008000 is the {0, 128, 0} looked for below. It differs from the system colours, so a match
  // can only come from this setting.
  tabs->tabBar().setTintColor(UIColor::fromRGB(0x008000));
  show(tabs);
  auto image = snapshot("tab_bar");

  const CGRect bar = tabs->tabBar().frame();
  // The bar starts at 844 - 49 - 34 = 761 and is 83 high, so it reaches the window's bottom edge
  // at 844.
  EXPECT_EQ(bar, (CGRect{0, 844 - 49 - 34, 390, 49 + 34}));
  // Two tabs share 390 points, 195 each. The strips begin 30 points below the bar's top and are 19
  // high, which leaves the badge out of them.
  const CGRect homeTitle{0, bar.minY() + 30, 195, 19}, dataTitle{195, bar.minY() + 30, 195, 19};
  EXPECT_GT(pixelsNear(*image, homeTitle, {0, 128, 0, 255}, 40), 20);  // the selected tab in the tint
  EXPECT_EQ(pixelsNear(*image, dataTitle, {0, 128, 0, 255}, 40), 0);
  EXPECT_GT(pixelsNear(*image, dataTitle, kSystemGray, 40), 20);
  // The badge: red with its white number, above the item's title.
  const CGRect badge{292, bar.minY(), 40, 22};
  // Red fills the badge's ground, so many pixels must match; the digit in white needs only a few.
  EXPECT_GT(pixelsNear(*image, badge, kSystemRed, 10), 100);
  EXPECT_GT(pixelsNear(*image, badge, {255, 255, 255, 255}, 10), 5);
  // The star marks the selected tab; the badge follows its own tab's name.
  EXPECT_THAT(outline(), HasSubstr("UITabBarController [Home]* [Data](badge \"3\")"));

  tabs->tabBar().setHidden(true);
  image = snapshot("tab_bar_hidden");
  // With the bar hidden its place shows none of its grey, and the outline drops the tabs as well.
  EXPECT_EQ(pixelsNear(*image, bar, kBarGrey, 2), 0);
  EXPECT_THAT(outline(), Not(HasSubstr("[Home]")));
}

// Three segments share 300 points, so they start at 20, 120 and 220 on screen; the middle one is
// chosen, which leaves plain ground on either side of the plate.
TEST_F(ElementSnapshotTest, SegmentedControlShowsEverySegmentAndTheSelectedPlate) {
  auto segments = place(std::make_shared<UISegmentedControl>(std::vector<std::string>{"Day", "Week", "Month"}));
  segments->setFrame({20, 100, 300, 32});
  segments->selectedSegmentTintColor = UIColor::fromRGB(0xFFCC00);
  segments->setSelectedSegmentIndex(1);
  auto image = snapshot("segmented_control");

  // Five points into the second segment and four below the top, in the corner beside the centred
  // title, so that the plate is probed and not the ink.
  EXPECT_TRUE(pixelAtPoint(*image, 125, 104).near({255, 204, 0, 255}, 2));  // the selected plate
  EXPECT_TRUE(pixelAtPoint(*image, 25, 104).near({229, 229, 234, 255}, 2));  // the control's ground
  // The titles are dark on the plate and on the ground alike, so the count holds for all three.
  for (CGFloat left : {20.0, 120.0, 220.0}) EXPECT_GT(darkPixels(*image, {left, 100, 100, 32}), 50) << left;
  EXPECT_THAT(outline(), HasSubstr("UISegmentedControl \"Day | Week | Month\" selected \"Week\""));
}

// Four titles of very different lengths still get equal segments, a third of the control's width
// each; the fourth is reached by scrolling.
TEST_F(ElementSnapshotTest, ScrollingSegmentsShowThreeWholeTitlesAndAThinBar) {
  auto segments = place(std::make_shared<UISegmentedControl>(
      std::vector<std::string>{"Daily Steps", "Duration of Exercise in minutes", "Move", "Stand Hours"}));
  segments->setFrame({0, 100, 300, 56});
  // A white ground lets the points beside the bar be compared with pure white, so any plate would
  // show.
  segments->setBackgroundColor(UIColor::white());
  UISegmentedControl::ScrollingStyle style;
  style.indicatorColor = UIColor::fromRGB(0xFFCC00);
  segments->setScrollingStyle(style);
  segments->setSelectedSegmentIndex(0);
  // Segment frames count from the control's own corner, so y is 0 although the control lies at 100
  // on screen.
  EXPECT_EQ(segments->segmentFrame(1), (CGRect{100, 0, 100, 56}));
  auto image = snapshot("scrolling_segments");
  // A 1-point bar under the first segment only; no plate behind its title.
  EXPECT_TRUE(pixelAtPoint(*image, 50, 155.5).near({255, 204, 0, 255}, 2));
  // The control spans 100 to 156, so its last point is the row around 155.5. At 154.5, one point
  // higher, it must be white already, which limits the bar to one point.
  EXPECT_EQ(pixelAtPoint(*image, 50, 154.5), testing_support::kWhite);
  EXPECT_EQ(pixelAtPoint(*image, 150, 155.5), testing_support::kWhite);
  // The long title wraps onto lines of its segment instead of being cut: ink above and below the middle.
  EXPECT_GT(darkPixels(*image, {104, 100, 92, 27}), 20);
  // The two strips, 100 to 127 and 129 to 156, leave out the middle at 128; a single centred line
  // would sit around it. They also keep four points away from the neighbouring segments.
  EXPECT_GT(darkPixels(*image, {104, 129, 92, 27}), 20);
  // The fourth segment is out of view until chosen; choosing it scrolls it in.
  segments->simulateSelectSegment(3);
  // Four segments of 100 make 400, and the control shows 300, so 400 - 300 = 100 is as far as it
  // scrolls. The last segment then moves from 300 to 200.
  EXPECT_EQ(segments->scrollOffset(), 100);
  EXPECT_EQ(segments->segmentFrame(3), (CGRect{200, 0, 100, 56}));
  auto scrolled = snapshot("scrolling_segments_end");
  // The bar follows the choice and the scrolling: 250 is the middle of the last segment where it
  // now stands.
  EXPECT_TRUE(pixelAtPoint(*scrolled, 250, 155.5).near({255, 204, 0, 255}, 2));
  EXPECT_GT(darkPixels(*scrolled, {204, 100, 92, 56}), 20);
}

// The switches are given frames of no size and are still drawn whole: they bring their own. Each
// is probed once on its thumb and once on its track, and the two sides trade places between on and
// off.
TEST_F(ElementSnapshotTest, SwitchShowsItsStateAndSliderItsValue) {
  auto on = place(std::make_shared<UISwitch>(CGRect{20, 100, 0, 0}));
  on->setOn(true);
  auto off = place(std::make_shared<UISwitch>(CGRect{100, 100, 0, 0}));
  auto slider = place(std::make_shared<UISlider>(CGRect{20, 200, 228, 31}));
  slider->setValue(0.25f);
  auto image = snapshot("switch_slider");

  // On: green with the thumb at the right; off: grey with the thumb at the left.
  EXPECT_TRUE(pixelAtPoint(*image, 30, 115).near(kSystemGreen, 2)) << pixelAtPoint(*image, 30, 115);
  EXPECT_EQ(pixelAtPoint(*image, 56, 115), testing_support::kWhite);
  EXPECT_EQ(pixelAtPoint(*image, 115, 115), testing_support::kWhite);
  EXPECT_TRUE(pixelAtPoint(*image, 145, 115).near({229, 229, 234, 255}, 2)) << pixelAtPoint(*image, 145, 115);
  // The thumb's centre a quarter of the way along its travel: blue track before it, grey after.
  const CGFloat thumbX = 20 + 14 + 0.25 * (228 - 28);
  // Here thumbX is 20 + 14 + 0.25 × 200 = 84. The centre travels from 34 to 234, as half of the
  // 28-point thumb stays inside the slider at each end. The height of 215.5 is the middle of the
  // 31-point control.
  EXPECT_EQ(pixelAtPoint(*image, thumbX, 215.5), testing_support::kWhite);
  EXPECT_TRUE(pixelAtPoint(*image, 25, 215.5).near(kSystemBlue, 2));
  // At 240 the probe is beyond the thumb's whole travel, so only the unfilled track can be there.
  EXPECT_TRUE(pixelAtPoint(*image, 240, 215.5).near({209, 209, 214, 255}, 2));
  EXPECT_THAT(outline(), HasSubstr("UISwitch on"));
  EXPECT_THAT(outline(), HasSubstr("UISwitch off"));
  EXPECT_THAT(outline(), HasSubstr("UISlider value 0.25"));
}

// A single wheel of three fixed rows, acting as both data source and delegate.
class MonthWheel : public UIPickerViewDataSource, public UIPickerViewDelegate {
 public:
  int numberOfComponents(UIPickerView&) override { return 1; }
  int numberOfRowsInComponent(UIPickerView&, int) override { return 3; }
  std::optional<std::string> titleForRow(UIPickerView&, int row, int) override {
    // The index is not checked; it stays within the list because the row count above is 3, and the
    // two must change together.
    return std::vector<std::string>{"January", "February", "March"}[static_cast<std::size_t>(row)];
  }
};

// Stacks a plain picker, a date wheel and a compact date picker on one screen and probes the value
// line of each at its vertical middle.
TEST_F(ElementSnapshotTest, PickersShowTheSelectedRowOnTheBand) {
  auto wheel = std::make_shared<MonthWheel>();
  auto picker = std::make_shared<UIPickerView>(CGRect{0, 80, 390, 216});
  // Source and delegate are set before the row is selected, so that the picker knows its rows when
  // row 2 is asked for.
  picker->setDataSource(wheel);
  picker->setDelegate(wheel);
  picker->selectRow(2, 0);
  place(picker);
  auto date = place(std::make_shared<UIDatePicker>(CGRect{0, 320, 390, 216}));
  date->datePickerMode = UIDatePicker::Mode::date;
  date->locale = Locale("en_US");
  // The moment used is midnight in GMT, so a zone to the west would still show 4 March. Fixing
  // zone and locale makes the expected "Mar 5, 2024" the same on every machine.
  date->timeZone = TimeZone::gmt();
  date->setDate(Date(1'709'596'800));  // 5 March 2024
  auto compact = place(std::make_shared<UIDatePicker>(CGRect{0, 560, 390, 40}));
  compact->preferredDatePickerStyle = UIDatePicker::Style::compact;
  compact->datePickerMode = UIDatePicker::Mode::date;
  compact->locale = Locale("en_US");
  compact->timeZone = TimeZone::gmt();
  compact->setDate(Date(1'709'596'800));
  auto image = snapshot("pickers");

  // Each value on its band in the middle of its wheels, nothing above or below.
  EXPECT_GT(darkPixels(*image, {100, 171, 190, 34}), 100);
  // The picker runs from 80 to 296 with its middle at 188, and the band probed above is 171 to
  // 205. March is the last row, so January and February would appear up here if neighbours were
  // drawn dark.
  EXPECT_EQ(darkPixels(*image, {0, 80, 390, 85}), 0);
  // The same band for the date wheel: 320 + 108 = 428 is its middle, and 411 to 445 lies around
  // it.
  EXPECT_GT(darkPixels(*image, {100, 411, 190, 34}), 100);
  EXPECT_EQ(darkPixels(*image, {0, 460, 390, 76}), 0);
  // The compact picker is 40 high from 560, so the strip from 563 to 597 is centred on its middle
  // at 580.
  EXPECT_GT(darkPixels(*image, {100, 563, 190, 34}), 100);
  EXPECT_THAT(outline(), HasSubstr("UIPickerView \"March\""));
  EXPECT_THAT(outline(), HasSubstr("UIDatePicker \"Mar 5, 2024\""));
}

// Checks the wrapped lines one by one by the ink in their strips, then the empty margins, and
// finally that scrolling moves the text without letting it out of the view.
TEST_F(ElementSnapshotTest, TextViewWrapsItsTextInsideItsWidth) {
  auto text = place(std::make_shared<UITextView>(CGRect{20, 100, 200, 200}));
  text->setFont(UIFont::systemFont(17));
  text->setText("Describe where the eczema is today and how it has changed since your last photograph.");
  auto image = snapshot("text_view");

  const CGFloat line = text->font().lineHeight();
  for (int row = 0; row < 4; ++row) {
    // The first line starts at 108, eight points below the view's top, and each next one a line
    // height further down.
    EXPECT_GT(darkPixels(*image, {20, 108 + line * row, 200, line}), 50) << "line " << row;
  }
  // The view ends at 220; any ink from 221 to the window's edge would be text that was not
  // wrapped.
  EXPECT_EQ(darkPixels(*image, {221, 100, 169, 200}), 0);
  EXPECT_EQ(darkPixels(*image, {20, 100, 5, 200}), 0);  // the line padding
  EXPECT_THAT(outline(), HasSubstr("UITextView \"Describe where"));

  // Scrolled, the later lines move up and nothing spills below the view.
  text->setContentOffset({0, line * 3});
  image = snapshot("text_view_scrolled");
  // Scrolled by three lines, the fourth line stands where the first was.
  EXPECT_GT(darkPixels(*image, {20, 108, 200, line}), 50);
  // The view's bottom is at 300, so this strip catches lines drawn beyond it.
  EXPECT_EQ(darkPixels(*image, {20, 300, 200, 100}), 0);
}

// Shows both indicators at work, then stops the spinner, which must vanish from picture and
// outline alike.
TEST_F(ElementSnapshotTest, ProgressBarAndSpinnerShowTheirState) {
  auto bar = place(std::make_shared<UIProgressView>());
  bar->setFrame({20, 100, 200, 4});
  bar->progressTintColor = UIColor::red();
  bar->setProgress(0.5f);
  auto spinner = place(std::make_shared<UIActivityIndicatorView>());
  spinner->setFrame({20, 150, 40, 40});
  spinner->startAnimating();
  auto image = snapshot("progress");

  // The bar spans 20 to 220, so half progress fills it up to 120: the probe at 60 is in the filled
  // part, the one at 180 in the rest.
  EXPECT_EQ(pixelAtPoint(*image, 60, 102), testing_support::kRed);
  EXPECT_TRUE(pixelAtPoint(*image, 180, 102).near({229, 229, 234, 255}, 2));
  EXPECT_GT(pixelsNear(*image, {20, 150, 40, 40}, kSystemGray, 30), 50);
  EXPECT_THAT(outline(), HasSubstr("UIProgressView progress 0.5"));
  EXPECT_THAT(outline(), HasSubstr("UIActivityIndicatorView"));

  spinner->stopAnimating();
  image = snapshot("progress_stopped");
  EXPECT_EQ(pixelsNear(*image, {20, 150, 40, 40}, kSystemGray, 30), 0);
  EXPECT_THAT(outline(), Not(HasSubstr("UIActivityIndicatorView")));
}

// One label is visible and three are not, each for another reason: beyond the window, without
// size, or cut off by its parent. Picture and outline have to agree on all four.
TEST_F(ElementSnapshotTest, OutlineListsOnlyWhatTheSnapshotDraws) {
  // Only builds the label; the caller decides whether it goes on the screen or into the clipping
  // view.
  auto labelled = [&](const char* text, CGRect frame) {
    auto label = std::make_shared<UILabel>(frame);
    label->setText(text);
    return label;
  };
  place(labelled("Shown", {20, 700, 200, 30}));
  place(labelled("Off screen", {-300, 300, 200, 30}));
  place(labelled("No size", {100, 600, 0, 0}));
  auto clip = place(std::make_shared<UIView>(CGRect{20, 400, 100, 30}));
  clip->setClipsToBounds(true);
  // The label's y of 100 counts from the clipping view, which puts it at 500 on screen, while that
  // view ends at 430.
  clip->addSubview(labelled("Clipped", {0, 100, 100, 30}));
  auto image = snapshot("visible_only");

  EXPECT_GT(darkPixels(*image, {20, 700, 200, 30}), 50);
  // Each empty strip is larger than the label it watches, so text that spills out of its frame is
  // caught too. For the label without size it starts 40 points to the left and 20 above.
  EXPECT_EQ(darkPixels(*image, {0, 280, 390, 70}), 0);
  EXPECT_EQ(darkPixels(*image, {60, 580, 200, 40}), 0);
  EXPECT_EQ(darkPixels(*image, {0, 390, 390, 160}), 0);
  const std::string listed = outline();
  EXPECT_THAT(listed, HasSubstr("UILabel \"Shown\""));
  for (const char* hidden : {"Off screen", "No size", "Clipped"}) EXPECT_THAT(listed, Not(HasSubstr(hidden)));
}

// The caption is a bare layer with no view of its own, so drawing and outline must both look into
// a view's sublayers to find it.
TEST_F(ElementSnapshotTest, WrappedTextLayerShowsEveryLineAndIsListed) {
  auto chart = place(std::make_shared<UIView>(CGRect{20, 100, 120, 100}));
  auto caption = std::make_shared<CATextLayer>();
  caption->frame = {0, 0, 120, 100};
  caption->string = "Itchiness over the last seven days";
  caption->fontSize = 15;
  caption->foregroundColor = UIColor::black();
  caption->isWrapped = true;
  chart->layer()->addSublayer(caption);
  auto image = snapshot("text_layer");

  const CGFloat line = UIFont::systemFont(15).lineHeight();
  // At 15 points the text needs two lines in 120 points: ink is expected in the first two strips
  // and none from the third on.
  EXPECT_GT(darkPixels(*image, {20, 100, 120, line}), 30);
  EXPECT_GT(darkPixels(*image, {20, 100 + line, 120, line}), 30);
  // Reaches to the window's right edge, 20 + 370 = 390, so a line running out sideways would show
  // as well.
  EXPECT_EQ(darkPixels(*image, {20, 100 + 2 * line, 370, 100}), 0);
  EXPECT_EQ(darkPixels(*image, {141, 100, 249, 100}), 0);
  EXPECT_THAT(outline(), HasSubstr("CATextLayer \"Itchiness over the last seven days\""));
}

// Puts a selected row with a checkmark above an unselected one with a chevron, so each serves as
// the contrast for the other.
TEST_F(ElementSnapshotTest, RowShowsItsSelectionAndAccessory) {
  auto checked = place(std::make_shared<UITableViewCell>());
  checked->setFrame({0, 100, 390, 44});
  checked->textLabel()->setText("Both arms");
  checked->accessoryType = UITableViewCell::AccessoryType::checkmark;
  checked->setSelected(true, false);
  auto plain = place(std::make_shared<UITableViewCell>());
  plain->setFrame({0, 144, 390, 44});
  plain->textLabel()->setText("Face");
  plain->accessoryType = UITableViewCell::AccessoryType::disclosureIndicator;
  auto image = snapshot("rows");

  // Four points below the row's top and far from the label's start, where only the background
  // shows; the same spot in the second row is white.
  EXPECT_TRUE(pixelAtPoint(*image, 200, 104).near({229, 229, 234, 255}, 2));  // the selection's grey
  EXPECT_EQ(pixelAtPoint(*image, 200, 148), testing_support::kWhite);
  // The accessories are looked for in the last 38 points of the row, 352 to 390.
  EXPECT_GT(pixelsNear(*image, {352, 100, 38, 44}, kSystemBlue, 40), 20);  // the checkmark
  EXPECT_GT(pixelsNear(*image, {352, 144, 38, 44}, {199, 199, 204, 255}, 20), 10);  // the chevron
  // The content gives up the accessory's width, so a long text cannot run under the checkmark.
  EXPECT_EQ(checked->contentView()->frame().size.width, 390 - UITableViewCell::accessoryWidth);
  EXPECT_GT(darkPixels(*image, {16, 100, 200, 44}), 50);
  EXPECT_THAT(outline(), HasSubstr("UITableViewCell (checkmark) (selected)"));
}

// Each run in its own look: a red bold underlined phrase between plain black words, and a
// larger run that makes its line, and the label, taller.
NSTextAttributes look(std::optional<UIFont> font, std::optional<UIColor> color) {
  // What is passed as nullopt stays unset, and the run then takes the font or colour of the view
  // that shows it.
  NSTextAttributes attributes;
  attributes.font = std::move(font);
  attributes.foregroundColor = color;
  return attributes;
}

TEST_F(ElementSnapshotTest, LabelsAndTextViewsDrawEachRunInItsOwnLook) {
  // Three runs: one with its own font and colour, one bold, red and underlined, and one with no
  // attributes that must fall back to the label's look rather than carry on in red.
  NSAttributedString question("Itch on ", look(UIFont::systemFont(17), UIColor::black()));
  NSTextAttributes emphasis = look(UIFont::boldSystemFont(17), UIColor::red());
  emphasis.underlineStyle = NSUnderlineStyle::single;
  question.append(NSAttributedString("average", emphasis));
  question.append(NSAttributedString(" today", {}));
  auto label = place(std::make_shared<UILabel>(CGRect{20, 100, 350, 40}));
  label->setAttributedText(question);
  // Each part is measured in its own font, since the bold phrase starts where the plain words end
  // and the probes below depend on that point.
  const CGFloat plainWidth = UIFont::systemFont(17).widthOf("Itch on ");
  const CGFloat emphasisWidth = UIFont::boldSystemFont(17).widthOf("average");

  NSAttributedString sized("small ", {});
  sized.append(NSAttributedString("LARGE", look(UIFont::systemFont(40), std::nullopt)));
  // The height starts at 0, so the one checked later comes entirely from sizeToFit.
  auto tall = place(std::make_shared<UILabel>(CGRect{20, 160, 350, 0}));
  tall->setAttributedText(sized);
  tall->sizeToFit();

  auto text = place(std::make_shared<UITextView>(CGRect{20, 260, 350, 200}));
  // The line break ends the black run, so the blue words begin exactly on the second line and the
  // colours can be checked line by line.
  NSAttributedString body("Plain\n", look(UIFont::systemFont(17), UIColor::black()));
  body.append(NSAttributedString("Blue words", look(UIFont::systemFont(17), UIColor::blue())));
  text->setAttributedText(body);
  auto image = snapshot("attributed_runs");

  const Rgba red{255, 0, 0, 255};
  // Stops one point short of the red phrase to leave out its blended edge.
  EXPECT_EQ(pixelsNear(*image, {20, 100, plainWidth - 1, 40}, red, 60), 0);
  EXPECT_GT(darkPixels(*image, {20, 100, plainWidth - 1, 40}), 50) << "the plain words stay black";
  EXPECT_GT(pixelsNear(*image, {20 + plainWidth, 100, emphasisWidth, 40}, red, 60), 100);
  // Skips four points past the phrase, about the space between the words, so that only "today" is
  // counted.
  EXPECT_GT(darkPixels(*image, {20 + plainWidth + emphasisWidth + 4, 100, 60, 40}), 30) << "the label's colour after";
  // The underline: a red stroke under the baseline, along the whole phrase.
  const UIFont bold = UIFont::boldSystemFont(17);
  // The label spans 100 to 140 and centres its line on 120. Half a line height up from there is
  // the line's top, and the ascender leads down from it to the baseline.
  const CGFloat baseline = 120 - bold.lineHeight() / 2 + bold.ascender();
  // Asks for more red than one and a half full rows of pixels along the phrase, within three
  // points under the baseline. Letters that merely dip below the line could not supply that much.
  EXPECT_GT(pixelsNear(*image, {20 + plainWidth, baseline + 0.5, emphasisWidth, 3}, red, 60),
            emphasisWidth * image->scale() * 1.5);

  // The largest run sets the height of the whole line, and the width has to hold "small " in
  // addition to "LARGE".
  EXPECT_GE(tall->frame().size.height, UIFont::systemFont(40).lineHeight());
  EXPECT_GT(tall->frame().size.width, UIFont::systemFont(40).widthOf("LARGE"));
  EXPECT_GT(darkPixels(*image, {20 + UIFont::systemFont(17).widthOf("small "), 160, 120, tall->frame().size.height}),
            400);

  const CGFloat line = UIFont::systemFont(17).lineHeight();
  // The text begins eight points below the view's top, at 268, so this is the black first line and
  // the strip below it the blue second one.
  EXPECT_EQ(pixelsNear(*image, {20, 268, 200, line}, testing_support::kBlue, 60), 0);
  EXPECT_GT(pixelsNear(*image, {20, 268 + line, 200, line}, testing_support::kBlue, 60), 50);
}

// A template image shows its shape in the view's tint; an ordinary one keeps its own colours.
TEST_F(ElementSnapshotTest, TemplateImagesShowTheirShapeInTheTint) {
  // A black ring on a clear ground: its shape is the ring.
  const auto ring = testing_support::drawImage({20, 20}, 3, [](CGContext& context) {
    // The four-point stroke is centred on a rectangle from 2 to 18, so it covers 0 to 4 and 16 to
    // 20: the ring touches the image's edges and leaves a clear middle of 12 by 12.
    context.setStrokeColor(UIColor::black());
    context.setLineWidth(4);
    context.stroke(CGRect{2, 2, 16, 16});
  });
  auto plain = place(std::make_shared<UIImageView>(CGRect{20, 100, 40, 40}));
  plain->setImage(ring);
  auto tinted = place(std::make_shared<UIImageView>(CGRect{80, 100, 40, 40}));
  // The same picture is used in both views; only the rendering mode and the tint differ, so any
  // difference in colour comes from them.
  tinted->setImage(ring->withRenderingMode(UIImage::RenderingMode::alwaysTemplate));
  tinted->setTintColor(UIColor::red());
  auto image = snapshot("template_image");

  const Rgba red{255, 0, 0, 255};
  EXPECT_GT(darkPixels(*image, {20, 100, 40, 40}), 200);
  EXPECT_EQ(pixelsNear(*image, {20, 100, 40, 40}, red, 60), 0);
  EXPECT_GT(pixelsNear(*image, {80, 100, 40, 40}, red, 60), 200);
  // No black may be left: the tint replaces the picture's colour instead of being laid over it.
  EXPECT_EQ(darkPixels(*image, {80, 100, 40, 40}), 0);
  // The view spans 80 to 120 and 100 to 140, so this is its centre, well inside the ring.
  EXPECT_EQ(pixelAtPoint(*image, 100, 120), testing_support::kWhite) << "the clear middle stays clear";
}

}  // namespace
}  // namespace platform
