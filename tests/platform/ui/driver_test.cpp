/*
 * Exercises ScreenDriver against a live scene: the fixture shows a navigation controller with a
 * test scene, and each fixture test sends the driver commands by text or "#identifier". Results
 * are checked from two sides, through what the driver and screenOutline() report and through the
 * scene's own views and its journal of callbacks. Refused commands are compared by their error
 * wording, so a change to a message in the driver must be matched here. Much of the rest is about
 * touches: what lies over a view, clips it or is presented over it decides whether a command gets
 * through.
 */
#include "platform/ui/driver/screen_driver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "platform/foundation/run_loop.h"
#include "platform/ui/gestures/gesture_recognizer.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/driver/screen_outline.h"
#include "tests/support/ui_test.h"
#include "tests/support/test_scene.h"

namespace platform {
namespace {

using testing::HasSubstr;

// Each test gets a scene and a driver of its own, so text typed, rows picked and journal entries
// start afresh. The driver is given no window; it finds the screen by itself, which is why the
// scene must be shown before the first command.
class ScreenDriverTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    auto navigation = testing_support::makeTestScene();
    // The cast is unchecked and relies on makeTestScene() putting a TestSceneController on top.
    // Keeping the typed pointer lets tests compare what the driver finds with the very view
    // objects.
    scene = std::static_pointer_cast<testing_support::TestSceneController>(navigation->topViewController());
    show(navigation);
    // Lets work already queued on the main loop finish, so that tests start from a settled screen.
    RunLoop::main().runUntilIdle();
  }
  std::shared_ptr<testing_support::TestSceneController> scene;
  ScreenDriver driver;
};

TEST_F(ScreenDriverTest, ReadsWhatIsOnScreen) {
  EXPECT_EQ(driver.visibleController(), scene);
  EXPECT_EQ(driver.navigationStack(), std::vector<std::string>{"TestSceneController"});
  auto texts = driver.visibleTexts();
  // The segmented control counts as one text, its titles joined by " | ", although each title can
  // be tapped by itself.
  for (const char* text : {"Hello", "Your name", "Next", "Leave", "Day | Week", "Row 1", "Row 3"}) {
    EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
  }
  const std::string outline = screenOutline(driver);
  // Two spaces of indentation stand for one level, so these strings check nesting as well as
  // content: the scene is one level below its navigation controller.
  EXPECT_THAT(outline, HasSubstr("UINavigationController [TestSceneController]\n  TestSceneController \"Welcome\"\n"));
  EXPECT_THAT(outline, HasSubstr("    UILabel \"Hello\" #greeting\n"));
  EXPECT_THAT(outline, HasSubstr("UITextField placeholder \"Your name\" #name"));
  EXPECT_THAT(outline, HasSubstr("UISwitch #reminders off"));
  // The line break followed by eight spaces pins the label's depth, directly below its cell, with
  // no line between them for the cell's content view.
  EXPECT_THAT(outline, HasSubstr("UITableViewCell\n        UILabel \"Row 2\""));
}

TEST_F(ScreenDriverTest, FindsOnlyVisibleViews) {
  // A leading "#" looks a view up by accessibility identifier, anything else by the words it
  // shows. For an empty text field those words are its placeholder.
  EXPECT_EQ(*driver.find("#greeting"), scene->greeting);
  EXPECT_EQ(*driver.find("Hello"), scene->greeting);
  EXPECT_EQ(*driver.find<UITextField>("Your name"), scene->nameField);

  scene->greeting->setHidden(true);
  EXPECT_EQ(driver.find("#greeting").error(), "No visible view with identifier \"greeting\"");
  // Shown again before its alpha is cleared, so that the second failure can come from transparency
  // alone.
  scene->greeting->setHidden(false);
  scene->greeting->setAlpha(0);
  EXPECT_EQ(driver.find("Hello").error(), "No visible view showing \"Hello\"");
  // The identifier does exist, but on a text field: the type asked for narrows the search, and a
  // view of another type is no match.
  EXPECT_FALSE(driver.find<UIButton>("#name"));
}

TEST_F(ScreenDriverTest, TypingGoesThroughTheDelegateOneKeyAtATime) {
  ASSERT_TRUE(driver.type("#name", "Al"));
  EXPECT_EQ(scene->nameField->text(), "Al");
  EXPECT_TRUE(scene->nameField->isFirstResponder());
  // Each key leaves two entries, the delegate's question with the text before the key and then the
  // change. For "A" the text before is empty, hence the two spaces in "should change  + A"; for
  // "l" it is "A", and the result is "Al".
  EXPECT_EQ(scene->journal, (std::vector<std::string>{"should change  + A", "changed A", "should change A + l",
                                                       "changed Al"}));
  EXPECT_THAT(driver.type("#greeting", "x").error(), HasSubstr("is a UILabel, not a text field"));
  scene->nameField->setEnabled(false);
  EXPECT_THAT(driver.type("#name", "x").error(), HasSubstr("is disabled"));
}

// Four one-digit boxes that hand the focus on as each is filled, the second on a later turn of
// the main loop, the last giving it up.
class DigitBoxes {
 public:
  // Places the boxes at x = 20, 70, 120 and 170, and wires them in a second loop, because the
  // handler of each box needs the next one to exist already.
  explicit DigitBoxes(UIView& parent) {
    for (int i = 0; i < 4; ++i) {
      auto box = std::make_shared<UITextField>(CGRect{20.0 + 50 * i, 480, 40, 40});
      box->setAccessibilityIdentifier("digit" + std::to_string(i + 1));
      box->setSecureTextEntry(true);
      parent.addSubview(box);
      boxes.push_back(box);
    }
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      // Weak, so that a handler does not keep the neighbouring box alive. The last box gets an
      // empty pointer, which the handler takes as the sign to give up the focus.
      std::weak_ptr<UITextField> next = i + 1 < boxes.size() ? boxes[i + 1] : nullptr;
      boxes[i]->addTarget(nullptr, [next, i](UIControl& sender) {
        auto box = next.lock();
        if (!box) {
          sender.resignFirstResponder();
        } else if (i == 1) {
          // The index counts from zero, so this is the second box. The pointer is locked again
          // inside the posted task, since the box may be gone by the time the loop runs it.
          RunLoop::main().post([next] { if (auto later = next.lock()) later->becomeFirstResponder(); });
        } else {
          box->becomeFirstResponder();
        }
      }, UIControlEventEditingChanged);
    }
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> shown;
    // A box without text counts as an empty string, so the result has one entry for each box, in
    // order.
    for (const auto& box : boxes) shown.push_back(box->text().value_or(""));
    return shown;
  }
  std::vector<std::shared_ptr<UITextField>> boxes;
};

TEST_F(ScreenDriverTest, EachKeyGoesToTheFieldThatHasTheFocusWhenItArrives) {
  DigitBoxes digits(*scene->view());
  // Only the first box is named; the other keys must follow the focus. After "2" the move to the
  // third box is still waiting on the main loop, so the driver has to let the loop run before it
  // sends "3", or that key would land in the second box too.
  ASSERT_TRUE(driver.type("#digit1", "1234"));
  EXPECT_EQ(digits.texts(), (std::vector<std::string>{"1", "2", "3", "4"}));
  EXPECT_EQ(UIResponder::currentFirstResponder(), nullptr);
  // Secure boxes show a dot for each digit, never the digit.
  const std::string outline = screenOutline(driver);
  EXPECT_THAT(outline, HasSubstr("UITextField \"\u2022\" #digit4\n"));
  // The quotes matter: a bare 4 would also match the identifier "#digit4".
  EXPECT_THAT(outline, testing::Not(HasSubstr("\"4\"")));

  // The last box gives up the focus, so a key after it has nowhere to go.
  EXPECT_EQ(driver.type("#digit4", "56").error(), "No field has the focus for the key \"6\"");
  // Typing adds to what a field holds and is not undone on failure: "5" joined the "4" before "6"
  // found no focus.
  EXPECT_EQ(digits.texts(), (std::vector<std::string>{"1", "2", "3", "45"}));
}

TEST_F(ScreenDriverTest, RowsAreListedTopToBottom) {
  const std::string outline = screenOutline(driver);
  // find() gives npos, the largest value, for text that is not there. With the third row known to
  // be found, the two comparisons below also prove that the first and second were.
  const auto first = outline.find("\"Row 1\""), second = outline.find("\"Row 2\""), third = outline.find("\"Row 3\"");
  ASSERT_NE(third, std::string::npos) << outline;
  EXPECT_LT(first, second) << outline;
  EXPECT_LT(second, third) << outline;
}

TEST_F(ScreenDriverTest, TappingAButtonPushesAndBackPops) {
  // The name is typed first because the pushed screen's text, "Details for Al", is built from it.
  ASSERT_TRUE(driver.type("#name", "Al"));
  ASSERT_TRUE(driver.tap("Next"));
  // The stack is listed from the root to the top, so the pushed controller comes last.
  EXPECT_EQ(driver.navigationStack(), (std::vector<std::string>{"TestSceneController", "TestDetailController"}));
  EXPECT_TRUE(driver.find("Details for Al"));
  // The Next button belongs to the screen now underneath, and a search covers only the screen on
  // top.
  EXPECT_FALSE(driver.find("#next"));
  EXPECT_THAT(screenOutline(driver), HasSubstr("TestDetailController \"Detail\" <back"));

  ASSERT_TRUE(driver.goBack());
  EXPECT_EQ(driver.visibleController(), scene);
  // Back at the root there is nothing to pop, and this is reported as an error, not passed over as
  // a success.
  EXPECT_EQ(driver.goBack().error(), "There is no back button on this screen");
}

TEST_F(ScreenDriverTest, AlertsAreReadAndAnsweredByButtonTitle) {
  EXPECT_EQ(driver.alert().error(), "No alert is showing");
  EXPECT_EQ(driver.tapAlertButton("OK").error(), "No alert is showing");
  ASSERT_TRUE(driver.tap("#leave"));
  // The alert is returned as its title, message and button titles in the order shown, whereas
  // currentAlert() further down gives a pointer that is null when there is none.
  auto alert = driver.alert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title, "Leave the study?");
  EXPECT_EQ(alert->message, "Your answers are kept.");
  EXPECT_EQ(alert->buttons, (std::vector<std::string>{"Stay", "Leave"}));
  EXPECT_THAT(screenOutline(driver), HasSubstr("Alert \"Leave the study?\": \"Your answers are kept.\"\n  [Stay] [Leave]\n"));

  // Nothing beneath an alert can be touched.
  EXPECT_EQ(driver.tap("Next").error(), "No visible view showing \"Next\" (an alert \"Leave the study?\" is showing)");
  EXPECT_EQ(driver.tapAlertButton("OK").error(), "The alert has no enabled button \"OK\" (buttons: \"Stay\", \"Leave\")");

  // The button's action has run by the time the call returns: the greeting is checked at once,
  // without running the main loop here.
  ASSERT_TRUE(driver.tapAlertButton("Leave"));
  EXPECT_EQ(driver.currentAlert(), nullptr);
  EXPECT_EQ(scene->greeting->text(), "Goodbye");
}

TEST_F(ScreenDriverTest, TapsRowsSwitchesAndSegmentsAsAParticipantWould) {
  ASSERT_TRUE(driver.tap("Row 2"));
  EXPECT_EQ(scene->greeting->text(), "Picked row 2");
  // Section and row both count from zero, so the row reading "Row 2" is {0, 1}.
  EXPECT_EQ(scene->rows->indexPathForSelectedRow(), (IndexPath{0, 1}));

  ASSERT_TRUE(driver.tap("#reminders"));
  ASSERT_TRUE(driver.tap("Week"));
  // The second tap falls on the segment already selected. It succeeds but changes nothing, which
  // is why the journal below holds "period 1" only once.
  ASSERT_TRUE(driver.tap("Week"));
  EXPECT_TRUE(scene->reminders->isOn());
  EXPECT_EQ(scene->journal, (std::vector<std::string>{"reminders on", "period 1"}));

  scene->nextButton->setEnabled(false);
  // Three different refusals: a view found but disabled, one found that has no use for a tap, and
  // one not found at all.
  EXPECT_EQ(driver.tap("Next").error(), "The UIButton is disabled");
  EXPECT_EQ(driver.tap("#greeting").error(), "The UILabel does not respond to a tap");
  EXPECT_EQ(driver.tap("#missing").error(), "No visible view with identifier \"missing\"");
}

// A finger on a row's words over the row's card: the card, taking no touch of its own, hands it
// on to the row, as on a phone. A control of the row lying over the words keeps it.
TEST_F(ScreenDriverTest, ATouchOnARowsWordsOverItsCardSelectsTheRow) {
  auto cell = scene->rows->cellForRow({0, 1});
  ASSERT_TRUE(cell);
  // Index 0 puts the card behind the label, so the words stay in front while the card lies between
  // them and the row.
  cell->contentView()->insertSubview(std::make_shared<UIView>(cell->contentView()->bounds()), 0);
  // The second tap, in the message, runs only if the first has failed, since an assertion's
  // message is evaluated on failure alone.
  ASSERT_TRUE(driver.tap("Row 2")) << driver.tap("Row 2").error();
  EXPECT_EQ(scene->rows->indexPathForSelectedRow(), (IndexPath{0, 1}));

  auto button = std::make_shared<UIButton>(UIButton::ButtonType::custom);
  button->setFrame(cell->contentView()->bounds());
  // Added last, the button lies in front of the words and fills the content view. Being a control
  // it keeps the touch, where the plain card passed it on to the row.
  cell->contentView()->addSubview(button);
  EXPECT_EQ(driver.tap("Row 2").error(), "The view showing \"Row 2\" is covered by UIButton in UITableView #rows");
}

TEST_F(ScreenDriverTest, ScrollingBringsRowsBelowTheFoldIntoReach) {
  // Rows are 44 high, so in a table of 60 the third one, starting at 88, is out of view.
  scene->rows->setFrame({0, 260, 390, 60});
  scene->rows->layoutIfNeeded();
  EXPECT_FALSE(driver.find("Row 3"));
  ASSERT_TRUE(driver.scroll("#rows", "down"));
  // A step is 48 of the 60 visible points, so part of what was in view stays in view.
  EXPECT_EQ(scene->rows->contentOffset().y, 48);
  ASSERT_TRUE(driver.scroll("Row 2", "bottom"));  // a row scrolls its table
  EXPECT_EQ(scene->rows->contentOffset().y, 3 * 44 - 60) << "no further than the content goes";
  ASSERT_TRUE(driver.tap("Row 3"));
  EXPECT_EQ(scene->greeting->text(), "Picked row 3");
  ASSERT_TRUE(driver.scroll("#rows", "up"));
  // The table stands at 72 (132 of content less 60 of height). One step of 48 would leave 24, so
  // it takes a second, which must stop at 0 and not go on to -24.
  ASSERT_TRUE(driver.scroll("#rows", "up"));
  EXPECT_EQ(scene->rows->contentOffset().y, 0);
  EXPECT_EQ(driver.scroll("#rows", "sideways").error(),
            "scroll goes up, down, left, right, top or bottom, not \"sideways\"");
  EXPECT_EQ(driver.scroll("#greeting", "down").error(), "The view with identifier \"greeting\" does not scroll");
}

TEST_F(ScreenDriverTest, BarButtonsAreTappedByTitle) {
  bool done = false;
  scene->navigationItem().setRightBarButtonItem(std::make_shared<UIBarButtonItem>(
      "Done", UIBarButtonItem::Style::done, [&](UIBarButtonItem&) { done = true; }));
  // Bar items are found by title just as views are by text, and the action runs before tap()
  // returns.
  ASSERT_TRUE(driver.tap("Done"));
  EXPECT_TRUE(done);
}

// The bars' items, a segment, a long press and a touch outside a list are all touches that land
// where the item lies, so what covers that place, or a scroll that moved it out, keeps them back.
TEST_F(ScreenDriverTest, BarItemsSegmentsAndPressesLandWhereTheyLie) {
  bool done = false;
  scene->navigationItem().setRightBarButtonItem(std::make_shared<UIBarButtonItem>(
      "Done", UIBarButtonItem::Style::done, [&](UIBarButtonItem&) { done = true; }));
  auto dimming = std::make_shared<UIView>(window->bounds());
  dimming->setAccessibilityIdentifier("popUpView");
  // Added to the window itself, the view lies in front of the navigation bar as well as the scene.
  window->addSubview(dimming);
  EXPECT_EQ(driver.tap("Done").error(), "The view showing \"Done\" is covered by UIView #popUpView");
  EXPECT_FALSE(done);
  dimming->removeFromSuperview();
  ASSERT_TRUE(driver.tap("Done"));
  EXPECT_TRUE(done);

  // Segments of one width, two in view: the third lies past the control's right edge.
  scene->period->insertSegment(std::string("Month"), 2);
  UISegmentedControl::ScrollingStyle twoInView;
  twoInView.visibleSegments = 2;
  scene->period->setScrollingStyle(twoInView);
  EXPECT_EQ(driver.tap("Month").error(), "The segment \"Month\" is off screen; scroll the control to it first");
  // The control is found through the title of one of its segments, and it accepts horizontal
  // directions only.
  EXPECT_EQ(driver.scroll("Day", "up").error(), "The segmented control showing \"Day\" scrolls left or right, not \"up\"");
  // "right" brings later segments into view, as "down" brings later rows.
  ASSERT_TRUE(driver.scroll("Day", "right"));
  ASSERT_TRUE(driver.tap("Month"));
  EXPECT_EQ(scene->period->selectedSegmentIndex(), 2);
  ASSERT_TRUE(driver.scroll("Month", "left"));
  EXPECT_EQ(scene->period->scrollOffset(), 0);

  // A long press goes to the nearest view under the finger that watches for one.
  std::vector<CGPoint> pressed;
  auto press = std::make_shared<UILongPressGestureRecognizer>();
  press->addTarget(this, [&](UIGestureRecognizer& recognizer) {
    // Only the began state is recorded, so one press counts once however many states the
    // recognizer goes through. The location is taken in the table's coordinates, to be comparable
    // with rectForRow().
    if (recognizer.state() == UIGestureRecognizer::State::began) pressed.push_back(recognizer.location(scene->rows.get()));
  });
  EXPECT_EQ(driver.longPress("Row 2").error(), "Nothing under the view showing \"Row 2\" answers a long press");
  // The recognizer sits on the table and not on the label pressed, so the driver has to look
  // upwards from the view under the finger.
  scene->rows->addGestureRecognizer(press);
  ASSERT_TRUE(driver.longPress("Row 2"));
  ASSERT_EQ(pressed.size(), 1u);
  EXPECT_TRUE(scene->rows->rectForRow({0, 1}).contains(pressed.front())) << "pressed where Row 2 lies";

  // A list on the window that closes on a touch outside it: only a touch outside the list.
  auto list = std::make_shared<UIView>(window->bounds());
  // The list's rows take the top 200 points and the view behind them fills the window. What lies
  // below the rows is the place where a touch closes the list.
  auto rowsOfList = std::make_shared<UIView>(CGRect{0, 0, 390, 200});
  list->addSubview(rowsOfList);
  int closed = 0;
  list->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([&](UIGestureRecognizer&) { ++closed; }));
  window->addSubview(list);
  // The covering view has no identifier, so the message can name only its class.
  EXPECT_EQ(driver.tap("Row 2").error(), "The view showing \"Row 2\" is covered by UIView");
  ASSERT_TRUE(driver.tapAroundAlert());
  EXPECT_EQ(closed, 1);
  // The same touch with the recognizer switched off must be reported as a failure, not as a tap
  // that happened to do nothing.
  list->gestureRecognizers().front()->isEnabled = false;
  EXPECT_EQ(driver.tapAroundAlert().error(), "The UIView on the window does not close on a touch outside it");
  list->removeFromSuperview();
}

// A presented screen takes every touch meant for what it is presented over, even where that
// shows through (the lock over the full screen, a sheet over its dimmed screen): nothing under it
// is printed or reached until it is closed.
TEST_F(ScreenDriverTest, APresentedScreenCoversWhatItIsPresentedOver) {
  for (const auto style : {UIModalPresentationStyle::overFullScreen, UIModalPresentationStyle::automatic,
                           UIModalPresentationStyle::fullScreen}) {
    SCOPED_TRACE(static_cast<int>(style));
    auto lock = std::make_shared<UIViewController>();
    auto passcode = std::make_shared<UILabel>(CGRect{20, 100, 200, 30});
    passcode->setText("Passcode");
    lock->view()->addSubview(passcode);
    lock->modalPresentationStyle = style;
    scene->present(lock, false);
    RunLoop::main().runUntilIdle();

    const std::string outline = screenOutline(driver);
    EXPECT_THAT(outline, HasSubstr("Passcode"));
    EXPECT_THAT(outline, testing::Not(HasSubstr("Hello")));
    const auto texts = driver.visibleTexts();
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "Next"), texts.end());
    // A full-screen presentation takes the screen under it out of the window, so the button is
    // simply not found. With the other two styles it is still there, and the message says what
    // keeps it out of reach.
    const std::string covered = style == UIModalPresentationStyle::fullScreen
                                    ? ""  // the screen under it has left the window
                                    : " (it lies under the presented UIViewController, which takes every touch "
                                      "until it is answered or closed)";
    EXPECT_EQ(driver.tap("Next").error(), "No visible view showing \"Next\"" + covered);
    EXPECT_FALSE(driver.type("#name", "Al"));
    EXPECT_FALSE(driver.scroll("#rows", "down"));
    EXPECT_FALSE(driver.tap("Row 2"));
    EXPECT_EQ(scene->greeting->text(), "Hello");

    lock->dismiss(false);
    RunLoop::main().runUntilIdle();
    EXPECT_THAT(screenOutline(driver), HasSubstr("Hello"));
    EXPECT_TRUE(driver.type("#name", "A"));
    // Gives up the focus before the next style is tried. Keys go to a field that already has the
    // focus without any touch, so a focus kept here could let the "Al" that has to be refused
    // through.
    scene->view()->endEditing(true);
  }
  // One "A" from each of the three rounds, typed after the lock was closed, and nothing of the
  // refused "Al".
  EXPECT_EQ(scene->nameField->text(), "AAA");
}

// A finger touches the middle of what shows of a view; whatever a hit test finds there takes the
// touch, as on the phone.
TEST_F(ScreenDriverTest, ATouchLandsOnWhatTheHitTestFindsAtTheMiddleOfTheView) {
  using testing_support::TestSceneController;
  auto card = [](CGRect frame, const std::string& id) {
    auto view = std::make_shared<UIView>(frame);
    view->setAccessibilityIdentifier(id);
    return view;
  };
  using Arrange = std::function<void(TestSceneController&, UIWindow&)>;
  const auto coverNext = [&](std::function<void(UIView&)> adjust) -> Arrange {
    // Captures by value, because the function returned outlives this call and its `adjust`
    // parameter.
    return [=](TestSceneController& scene, UIWindow&) {
      auto front = card({0, 150, 390, 100}, "card");
      adjust(*front);
      scene.view()->addSubview(front);
    };
  };
  // Moves the Next button into a container of that frame, where it lies at `at`.
  const auto holdNext = [&](CGRect frame, CGPoint at, std::function<void(UIView&)> adjust) -> Arrange {
    return [=](TestSceneController& scene, UIWindow&) {
      auto holder = card(frame, "holder");
      adjust(*holder);
      scene.view()->addSubview(holder);
      // The frame is now relative to the holder, and adding the button there takes it out of its
      // former parent.
      scene.nextButton->setFrame({at, {100, 44}});
      holder->addSubview(scene.nextButton);
    };
  };
  const std::string covered = "The view showing \"Next\" is covered by ";
  struct Case {
    const char* what;
    Arrange arrange;
    std::string error;  // empty: the tap goes through
  };
  // The numbers decide the outcome. In the partly clipped case the holder is 40 high and the
  // button starts at 20, so 20 to 40 shows and the finger lands at 30, inside both. In the holder
  // that does not clip, the button's middle, (50, 22), lies outside the 10 by 10 holder: it is
  // drawn there, but a hit test does not look into a view whose bounds the point is outside.
  const Case cases[] = {
      {"nothing in front", [](TestSceneController&, UIWindow&) {}, ""},
      {"a card in front", coverNext([](UIView&) {}), covered + "UIView #card"},
      {"a card that lets touches through", coverNext([](UIView& v) { v.setUserInteractionEnabled(false); }), ""},
      {"a hidden card", coverNext([](UIView& v) { v.setHidden(true); }), ""},
      {"an all but transparent card", coverNext([](UIView& v) { v.setAlpha(0.005); }), ""},
      {"a faint card", coverNext([](UIView& v) { v.setAlpha(0.05); }), covered + "UIView #card"},
      {"a label in front", [](TestSceneController& scene, UIWindow&) {
         auto label = std::make_shared<UILabel>(CGRect{0, 150, 390, 100});
         scene.view()->addSubview(label);
       }, ""},
      {"a plain view in front, inside a card",
       [&](TestSceneController& scene, UIWindow&) {
         // The inner view has no identifier, so the message goes on to the nearest ancestor that
         // has one.
         auto front = card({0, 150, 390, 100}, "instructions");
         front->addSubview(std::make_shared<UIView>(CGRect{0, 0, 390, 100}));
         scene.view()->addSubview(front);
       },
       covered + "UIView in UIView #instructions"},
      {"a dimmed pop-up on the window", [&](TestSceneController&, UIWindow& window) {
         window.addSubview(card(window.bounds(), "popUpView"));
       }, covered + "UIView #popUpView"},
      {"below the window's edge", [](TestSceneController& scene, UIWindow&) {
         scene.nextButton->setFrame({16, 900, 100, 44});
       }, "The view showing \"Next\" is off screen"},
      {"outside a container that clips", holdNext({0, 600, 390, 40}, {16, 100}, [](UIView& v) { v.setClipsToBounds(true); }),
       "The view showing \"Next\" is off screen"},
      {"partly inside a container that clips", holdNext({0, 150, 390, 40}, {16, 20}, [](UIView& v) { v.setClipsToBounds(true); }),
       ""},
      {"outside a container that does not clip", holdNext({16, 170, 10, 10}, {0, 0}, [](UIView&) {}),
       "The view showing \"Next\" takes no touches"},
      {"in a container that ignores touches", holdNext({0, 150, 390, 100}, {16, 20}, [](UIView& v) {
         v.setUserInteractionEnabled(false);
       }), "The view showing \"Next\" takes no touches"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case rearranges the scene, so each one starts from a new one; only the window is
    // shared.
    auto navigation = testing_support::makeTestScene();
    auto fresh = std::static_pointer_cast<testing_support::TestSceneController>(navigation->topViewController());
    show(navigation);
    RunLoop::main().runUntilIdle();
    c.arrange(*fresh, *window);
    RunLoop::main().runUntilIdle();
    const auto tapped = driver.tap("Next");
    // A tap that goes through is expected to have an empty error, which lets one comparison serve
    // both outcomes. The stack size then confirms whether the button really pushed.
    EXPECT_EQ(tapped.error(), c.error);
    EXPECT_EQ(driver.navigationStack().size(), c.error.empty() ? 2u : 1u);
    // Walks a copy of the list, since removing a view changes the window's own. The pop-up hangs
    // on the window and not on the scene, so left there it would cover the cases after it.
    for (const auto& view : std::vector<std::shared_ptr<UIView>>(window->subviews())) {
      if (view->accessibilityIdentifier() == "popUpView") view->removeFromSuperview();
    }
  }
}

// What covers a view keeps every command that touches it from reaching it, not only taps.
TEST_F(ScreenDriverTest, APopUpOnTheWindowKeepsFieldsAndListsFromTheFinger) {
  auto dimming = std::make_shared<UIView>(window->bounds());
  dimming->setAccessibilityIdentifier("popUpView");
  window->addSubview(dimming);
  // The field does not have the focus yet, so typing has to begin with a touch, and the pop-up
  // takes that. Further down the field is focused beforehand and the same command succeeds.
  EXPECT_EQ(driver.type("#name", "Al").error(), "The view with identifier \"name\" is covered by UIView #popUpView");
  EXPECT_EQ(driver.scroll("#rows", "down").error(), "The view with identifier \"rows\" is covered by UIView #popUpView");
  EXPECT_EQ(driver.tap("Row 2").error(), "The view showing \"Row 2\" is covered by UIView #popUpView");
  EXPECT_EQ(scene->nameField->text().value_or(""), "");
  dimming->removeFromSuperview();
  EXPECT_TRUE(driver.tap("Row 2"));
  // The keyboard types into the field that has the focus, whatever lies over it.
  ASSERT_TRUE(scene->nameField->becomeFirstResponder());
  window->addSubview(dimming);
  EXPECT_TRUE(driver.type("#name", "Al"));
  EXPECT_EQ(scene->nameField->text(), "Al");
}

// What a finger reaches the outline shows: a list put on the window in front of the screen (an open
// drop-down) is printed with its rows, and a label is found by the words it shows, whatever blank
// lines its text carries around them.
TEST_F(ScreenDriverTest, ListsOnTheWindowAreOutlinedAndLabelsAreFoundByTheirWords) {
  auto list = std::make_shared<UIView>(CGRect{40, 300, 200, 80});
  list->setAccessibilityIdentifier("dropDownList");
  for (const char* option : {"Mild", "Severe"}) {
    // The number of rows already added gives the position: 0 for "Mild", 40 for "Severe".
    auto row = std::make_shared<UILabel>(CGRect{0, list->subviews().size() * 40.0, 200, 40});
    row->setText(std::string(option));
    list->addSubview(row);
  }
  window->addSubview(list);
  EXPECT_THAT(screenOutline(driver), HasSubstr("UIView #dropDownList\n  UILabel \"Mild\"\n  UILabel \"Severe\"\n"));
  list->removeFromSuperview();
  EXPECT_THAT(screenOutline(driver), testing::Not(HasSubstr("Mild")));

  auto message = std::make_shared<UILabel>(CGRect{20, 500, 200, 60});
  message->setNumberOfLines(0);
  message->setText(std::string("Hello there\n"));
  // Labels ignore touches by default, so without this the recognizer would not get the press.
  message->setUserInteractionEnabled(true);
  int pressed = 0;
  auto press = std::make_shared<UILongPressGestureRecognizer>();
  press->addTarget(this, [&](UIGestureRecognizer& recognizer) {
    if (recognizer.state() == UIGestureRecognizer::State::began) ++pressed;
  });
  message->addGestureRecognizer(press);
  scene->view()->addSubview(message);
  ASSERT_TRUE(driver.longPress("Hello there"));
  EXPECT_EQ(pressed, 1);
  // "Hello" is the whole text of the greeting but only the beginning of this message, so the press
  // must not end up on the message.
  EXPECT_FALSE(driver.longPress("Hello"));
}

// A plain TEST, because the fixture would put a scene on screen. The reset clears the shared
// application of whatever an earlier test left showing.
TEST(ScreenDriverWithoutWindow, SaysNothingIsOnScreen) {
  UIApplication::shared().reset();
  ScreenDriver driver;
  EXPECT_EQ(driver.visibleController(), nullptr);
  EXPECT_EQ(driver.tap("Next").error(), "Nothing is on screen: there is no key window with a root screen");
  EXPECT_EQ(screenOutline(driver), "(nothing on screen)\n");
}

}  // namespace
}  // namespace platform
