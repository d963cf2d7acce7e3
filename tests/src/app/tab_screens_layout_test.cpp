// Nothing a participant must tap lies under the tab bar: every tab's screen, and the screens the
// tabs' stacks show that lay out from the bottom, keep their controls inside the safe area.

#include <gmock/gmock.h>

#include <sstream>

#include "platform/foundation/user_defaults.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "platform/ui/controls/control.h"
#include "platform/ui/scroll_view.h"
#include "src/base/session_store.h"
#include "src/app/tab_bar_controller.h"
#include "tests/src/app/screen_test.h"

namespace app {
namespace {

using platform::CGRect;
using platform::UIView;

// Looks only at the view's own flags, not at its ancestors'. The cut-off follows UIKit, where a
// view this transparent no longer takes touches.
bool shown(const UIView& view) { return !view.isHidden() && view.alpha() > 0.01; }

// The controls of the tree that are shown and lie, even in part, under the bar. Content of
// scroll views is left out: it scrolls into view.
void controlsUnder(const UIView& view, const CGRect& bar, std::vector<std::string>& found) {
  // Leaving here skips the whole subtree, so a control inside a hidden container is never reported
  // although its own flags say it is visible.
  if (!shown(view)) return;
  if (dynamic_cast<const platform::UIControl*>(&view) != nullptr) {
    // Converting to nullptr gives window coordinates. The bar's rectangle is converted the same
    // way, so controls at different depths can be compared with it.
    const CGRect frame = view.convert(view.bounds(), nullptr);
    // The last test asks for an overlap with area, so a control that ends exactly where the bar
    // begins passes.
    if (!frame.isEmpty() && frame.intersects(bar) && !frame.intersection(bar).isEmpty()) {
      std::ostringstream described;
      described << platform::className(view) << " \"" << view.displayedText().value_or("") << "\" #"
                << view.accessibilityIdentifier().value_or("") << " ends at " << frame.maxY();
      found.push_back(described.str());
    }
  }
  // This comes after the control test, so a scroll view that is itself a control is still judged
  // and only its content is skipped.
  if (dynamic_cast<const platform::UIScrollView*>(&view) != nullptr) return;
  for (const auto& sub : view.subviews()) controlsUnder(*sub, bar, found);
}

// Depth first, the first match wins. Hidden views and scroll view content are searched too, so a
// caller must check visibility itself. The pointer is borrowed from the tree and lasts only as
// long as the view does.
const UIView* withIdentifier(const UIView& view, const std::string& identifier) {
  if (view.accessibilityIdentifier() == identifier) return &view;
  for (const auto& sub : view.subviews()) {
    if (const UIView* found = withIdentifier(*sub, identifier)) return found;
  }
  return nullptr;
}

class TabScreensLayoutTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    registerAppScenes();
    // Stored before the tab bar controller is built, so a screen that reads the name while loading
    // already finds it.
    platform::UserDefaults::standard().set(std::string("Ada"), SessionKey::userName);
    tabs = platform::UIStoryboard::named("Main")->instantiateViewController<TabBarController>("TabBarController");
    show(platform::UINavigationController::withRoot(tabs));
    settle();
  }

  // Settles and forces layout first, because frames read earlier could be stale. The search starts
  // at the selected tab's own view, so the bar's buttons are not part of the searched tree.
  std::vector<std::string> controlsUnderTheBar() {
    settle();
    window->layoutIfNeeded();
    const UIView& bar = tabs->tabBar();
    std::vector<std::string> found;
    controlsUnder(*tabs->selectedViewController()->view(), bar.convert(bar.bounds(), nullptr), found);
    return found;
  }

  std::shared_ptr<TabBarController> tabs;
};

TEST_F(TabScreensLayoutTest, EveryTabKeepsItsControlsClearOfTheTabBar) {
  // Without this, an empty tab list would skip the loop and the test would pass without looking at
  // anything.
  ASSERT_GE(tabs->viewControllers().size(), 2u);
  for (std::size_t index = 0; index < tabs->viewControllers().size(); ++index) {
    tabs->simulateTapTab(static_cast<int>(index));
    EXPECT_THAT(controlsUnderTheBar(), testing::IsEmpty()) << "tab " << index;
  }
}

TEST_F(TabScreensLayoutTest, ScreensPushedInATabKeepTheirBottomControlsAboveTheBar) {
  const struct {
    const char* storyboard;
    const char* identifier;
    const char* control;
  } screens[] = {{"MyDiary", "MyDiaryViewController", "addVoiceNoteBtn"},
                 {"Support", "SupportViewController", "addEventBtn"},
                 {"Main", "ChatViewController", "mChatSendButton"}};
  for (const auto& screen : screens) {
    // The selected tab stays the same through the loop, so each round pushes onto the same stack
    // and the pop at the end gives the next screen a clean root.
    auto stack = std::dynamic_pointer_cast<platform::UINavigationController>(tabs->selectedViewController());
    ASSERT_TRUE(stack);
    auto pushed = platform::UIStoryboard::named(screen.storyboard)->instantiateViewController(screen.identifier);
    stack->pushViewController(pushed, false);
    EXPECT_THAT(controlsUnderTheBar(), testing::IsEmpty()) << screen.identifier;
    // A missing or hidden button would also leave the list of covered controls empty. Finding it
    // by identifier and checking that it is shown keeps that result from being hollow.
    const UIView* control = withIdentifier(*pushed->view(), screen.control);
    ASSERT_NE(control, nullptr) << screen.control;
    EXPECT_TRUE(shown(*control)) << screen.control;
    stack->popToRootViewController(false);
  }
}

}  // namespace
}  // namespace app
