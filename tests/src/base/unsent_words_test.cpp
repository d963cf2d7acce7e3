#include "src/base/unsent_words.h"

#include <gmock/gmock.h>

#include "platform/foundation/run_loop.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "tests/support/ui_test.h"

namespace app {
namespace {

using platform::UINavigationController;
using platform::UIViewController;
using testing::ElementsAre;

TEST(UnsentThingTest, TheNoticeNamesTheThingByItsTitleOrQuestion) {
  struct Case {
    UnsentThing thing;
    const char* told;
  };
  const Case cases[] = {
      {{"note", "After lunch"}, "Your note 'After lunch' was not saved."},
      {{"note", "  After lunch \n"}, "Your note 'After lunch' was not saved."},
      {{"note", " \t"}, "Your note was not saved."},
      {{"note"}, "Your note was not saved."},
      // A Submit went out and its reply never came: the back end may hold it.
      {{"note", "After lunch", SendOutcome::maybeSaved}, "Your note 'After lunch' may have been saved."},
      {{"answer to", "Demo item W3: Which of these did you notice this week?"},
       "Your answer to 'Demo item W3: Which of these did you notice this week?' was not saved."},
      {{"profile changes", std::nullopt, SendOutcome::notSaved, true}, "Your profile changes were not saved."},
      {{"profile changes", std::nullopt, SendOutcome::maybeSaved, true},
       "Your profile changes may have been saved."},
      // A recording set aside on the phone for its owner's next sign-in.
      {{"voice note", "Morning itch", SendOutcome::maybeSaved, false, true},
       "Your voice note 'Morning itch' may have been saved. It is kept on this phone for when you sign in again."},
  };
  for (const auto& each : cases) EXPECT_EQ(each.thing.notice(), each.told) << each.told;
}

// A screen that holds whatever the test gives it.
class Holder : public UIViewController, public HoldsParticipantWords {
 public:
  std::vector<UnsentThing> unsentThings() const override { return held; }
  std::vector<UnsentThing> held;
};

std::shared_ptr<Holder> holding(const std::string& title) {
  auto holder = std::make_shared<Holder>();
  holder->held = {{"note", title}};
  return holder;
}

using UnsentNoticesTest = platform::UITest;

// Every screen that holds words is told, wherever it lives in the window: covered on its stack, on
// another tab, a child of another screen, presented over the tabs. Screens holding nothing and
// screens that are no such screen tell nothing; a screen gone from the window is not told.
TEST_F(UnsentNoticesTest, EveryLivingScreenHoldingWordsIsTold) {
  auto covered = holding("Covered");
  auto onTop = holding("On top");
  auto empty = std::make_shared<Holder>();
  auto nav = UINavigationController::withRoot(std::make_shared<UIViewController>());
  auto parent = std::make_shared<UIViewController>();
  parent->addChild(holding("Child"));
  auto tabs = std::make_shared<platform::UITabBarController>();
  tabs->setViewControllers({nav, holding("Other tab"), parent}, false);
  show(tabs);
  for (const auto& screen : std::vector<std::shared_ptr<UIViewController>>{covered, empty, onTop}) {
    nav->pushViewController(screen, false);
  }
  auto presented = holding("Presented");
  presented->modalPresentationStyle = platform::UIModalPresentationStyle::fullScreen;
  tabs->present(presented, false);
  platform::RunLoop::main().runUntilIdle();

  EXPECT_THAT(unsentNotices(tabs),
              ElementsAre("Your note 'Covered' was not saved.", "Your note 'On top' was not saved.",
                          "Your note 'Other tab' was not saved.", "Your note 'Child' was not saved.",
                          "Your note 'Presented' was not saved."));

  nav->popToRootViewController(false);
  presented->dismiss(false);
  platform::RunLoop::main().runUntilIdle();
  EXPECT_THAT(unsentNotices(tabs),
              ElementsAre("Your note 'Other tab' was not saved.", "Your note 'Child' was not saved."));
}

}  // namespace
}  // namespace app
