// A full-screen cover (the passcode lock) over each kind of presentation the app shows: once it is
// dismissed, the presentation lies where it lay, as it lay, and answers as it did.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "platform/ui/controllers/alert_controller.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/driver/screen_driver.h"
#include "platform/ui/gestures/gesture_recognizer.h"
#include "platform/ui/text/text_field.h"
#include "tests/support/ui_test.h"

namespace platform {
namespace {

enum class Kind { alert, actionSheet, overFullScreen, pageSheet, fullScreen, listOnWindow };

struct CoveredCase {
  const char* name;
  Kind kind;
  // How the participant closes it afterwards: a tap around it, or its own button.
  bool byTapAround;
};

std::ostream& operator<<(std::ostream& stream, const CoveredCase& c) { return stream << c.name; }

// Every view in the window with the view that holds it, depth first: where each one lies. Plain
// addresses, so that the record keeps nothing alive that the window itself lets go.
std::vector<std::pair<const UIView*, const UIView*>> placesIn(const UIView& window) {
  std::vector<std::pair<const UIView*, const UIView*>> places;
  std::function<void(const UIView&)> visit = [&](const UIView& holder) {
    for (const auto& child : holder.subviews()) {
      places.emplace_back(child.get(), &holder);
      visit(*child);
    }
  };
  visit(window);
  return places;
}

class CoveredTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    screen = std::make_shared<UIViewController>();
    show(UINavigationController::withRoot(screen));
    // The app's strip in the window over its screens.
    window->addSubview(std::make_shared<UIView>(CGRect{0, 0, 390, 47}));
  }

  // Shows the case's kind over the screen, as the app shows it.
  void showKind(Kind kind) {
    if (kind == Kind::alert || kind == Kind::actionSheet) {
      auto alert = std::make_shared<UIAlertController>(
          "Title", "", kind == Kind::alert ? UIAlertController::Style::alert : UIAlertController::Style::actionSheet);
      alert->addAction(std::make_shared<UIAlertAction>("Close", UIAlertAction::Style::defaultStyle, nullptr));
      screen->present(alert, false);
      // The app closes it on a tap on the dimmed screen around it.
      std::weak_ptr<UIAlertController> weak = alert;
      auto dimming = alert->view()->superview()->subviews().front();
      dimming->setUserInteractionEnabled(true);
      dimming->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
        if (auto open = weak.lock()) open->dismiss(false);
      }));
      return;
    }
    if (kind == Kind::listOnWindow) {
      // A drop-down list: over the whole window, gone on a touch outside its rows.
      auto list = std::make_shared<UIView>(window->bounds());
      std::weak_ptr<UIView> weak = list;
      list->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
        if (auto open = weak.lock()) open->removeFromSuperview();
      }));
      list->addSubview(std::make_shared<UIView>(CGRect{40, 200, 300, 120}));
      window->addSubview(list);
      return;
    }
    auto sheet = std::make_shared<UIViewController>();
    sheet->modalPresentationStyle = kind == Kind::overFullScreen ? UIModalPresentationStyle::overFullScreen
                                    : kind == Kind::pageSheet    ? UIModalPresentationStyle::pageSheet
                                                                 : UIModalPresentationStyle::fullScreen;
    auto cancel = std::make_shared<UIButton>();
    cancel->setFrame({20, 700, 120, 44});
    cancel->setTitle("Cancel", UIControlStateNormal);
    std::weak_ptr<UIViewController> weak = sheet;
    cancel->addTarget(nullptr, [weak](UIControl&) {
      if (auto open = weak.lock()) open->dismiss(false);
    }, UIControlEventTouchUpInside);
    sheet->view()->addSubview(cancel);
    screen->present(sheet, false);
  }

  // The front-most presented screen, or the root: where the lock is presented from.
  std::shared_ptr<UIViewController> front() const {
    auto presenter = window->rootViewController();
    while (auto presented = presenter->presentedViewController()) presenter = presented;
    return presenter;
  }

  // A full-screen cover from the front, as the lock comes, that takes the keyboard for its own
  // field while it is up; then its dismissal.
  void coverAndUncover() {
    auto cover = std::make_shared<UIViewController>();
    cover->modalPresentationStyle = UIModalPresentationStyle::fullScreen;
    auto passcode = std::make_shared<UITextField>();
    cover->view()->addSubview(passcode);
    front()->present(cover, false);
    ASSERT_EQ(cover->view()->window(), window);
    passcode->becomeFirstResponder();
    cover->dismiss(false);
  }

  std::shared_ptr<UIViewController> screen;
  ScreenDriver driver;
};

class CoveredPresentationTest : public CoveredTest, public testing::WithParamInterface<CoveredCase> {};

TEST_P(CoveredPresentationTest, ComesBackWhereItLayAndAnswersAsBefore) {
  const CoveredCase& shown = GetParam();
  showKind(shown.kind);
  const auto before = placesIn(*window);
  const auto presented = screen->presentedViewController();

  coverAndUncover();

  EXPECT_EQ(placesIn(*window), before) << "every view where it lay, an alert in its dimmed container";
  if (presented) {
    EXPECT_EQ(presented->appearance(), UIViewController::Appearance::appeared);
  }
  const bool isAlert = shown.kind == Kind::alert || shown.kind == Kind::actionSheet;
  const auto closed = shown.byTapAround ? driver.tapAroundAlert()
                      : isAlert         ? driver.tapAlertButton("Close")
                                        : driver.tap("Cancel");
  ASSERT_TRUE(closed) << closed.error();
  EXPECT_EQ(screen->presentedViewController(), nullptr);
  EXPECT_EQ(window->subviews().size(), 2u) << "the screen and the strip, nothing of what was shown";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, CoveredPresentationTest,
    testing::Values(CoveredCase{"alert_tapped_around", Kind::alert, true},
                    CoveredCase{"alert_by_its_button", Kind::alert, false},
                    CoveredCase{"action_sheet_tapped_around", Kind::actionSheet, true},
                    CoveredCase{"date_sheet_over_full_screen", Kind::overFullScreen, false},
                    CoveredCase{"picker_in_a_page_sheet", Kind::pageSheet, true},
                    CoveredCase{"camera_or_library_full_screen", Kind::fullScreen, false},
                    CoveredCase{"drop_down_on_the_window", Kind::listOnWindow, true}),
    [](const testing::TestParamInfo<CoveredCase>& info) { return std::string(info.param.name); });

// A search field being typed into on a presented picker: once the cover goes it is typed into again.
TEST_F(CoveredTest, TheFieldBeingEditedUnderTheCoverIsEditedAgain) {
  showKind(Kind::pageSheet);
  auto search = std::make_shared<UITextField>();
  search->setFrame({20, 100, 300, 40});
  screen->presentedViewController()->view()->addSubview(search);
  ASSERT_TRUE(search->becomeFirstResponder());
  coverAndUncover();
  EXPECT_TRUE(search->isFirstResponder());
  EXPECT_TRUE(search->isEditing());
}

}  // namespace
}  // namespace platform
