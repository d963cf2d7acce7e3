#include "src/components/form_submission.h"

#include <gtest/gtest.h>

#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "tests/support/ui_test.h"

namespace app {
namespace {

using platform::UIModalPresentationStyle;
using platform::UINavigationController;
using platform::UIViewController;

// A form as the app's forms hold their submission.
class Form : public UIViewController {
 public:
  void viewDidDisappear(bool) override { submission.disappeared(*this); }
  FormSubmission submission;
};

class FormSubmissionTest : public platform::UITest {
 protected:
  std::shared_ptr<Form> form = std::make_shared<Form>();
  std::shared_ptr<UINavigationController> nav;
  // The form pushed on a stack in a tab, as the app shows it.
  std::shared_ptr<platform::UITabBarController> tabs;
  void SetUp() override {
    UITest::SetUp();
    nav = UINavigationController::withRoot(std::make_shared<UIViewController>());
    tabs = std::make_shared<platform::UITabBarController>();
    tabs->setViewControllers({nav, std::make_shared<UIViewController>()}, false);
    show(tabs);
    nav->pushViewController(form, false);
  }
  std::string key() const { return form->submission.key()->key(); }
};

// Covered without being closed, the form's thing keeps its key: a screen pushed over it, another
// tab, a full-screen presentation over it.
TEST_F(FormSubmissionTest, AKeyLastsWhileItsFormIsCovered) {
  const std::string first = key();
  nav->pushViewController(std::make_shared<UIViewController>(), false);
  nav->popViewController(false);
  EXPECT_EQ(key(), first) << "back from a pushed screen";
  tabs->setSelectedIndex(1);
  tabs->setSelectedIndex(0);
  EXPECT_EQ(key(), first) << "back from another tab";
  auto cover = std::make_shared<UIViewController>();
  cover->modalPresentationStyle = UIModalPresentationStyle::fullScreen;
  form->present(cover, false);
  cover->dismiss(false);
  EXPECT_EQ(key(), first) << "back from a presentation";
}

// Closed (popped, or dismissed with the stack that holds it), the next Submit is a new thing; a
// reply still on its way settles only the thing it was sent for, and an accepted one ends the key.
TEST_F(FormSubmissionTest, AKeyEndsWhenItsFormIsClosedOrItsThingAccepted) {
  auto lost = form->submission.key();
  const std::string first = lost->key();
  nav->popViewController(false);
  const std::string next = key();
  EXPECT_NE(next, first) << "popped: a new thing";
  lost->succeeded();
  lost->refused(refusedAsTooLate);
  EXPECT_EQ(key(), next) << "a late reply to the thing before";
  form->submission.key()->succeeded();
  EXPECT_NE(key(), next) << "accepted: the next Submit is a new thing";

  auto presented = std::make_shared<Form>();
  auto sheet = UINavigationController::withRoot(presented);
  sheet->modalPresentationStyle = UIModalPresentationStyle::fullScreen;
  tabs->present(sheet, false);
  const std::string inSheet = presented->submission.key()->key();
  presented->dismiss(false);
  EXPECT_NE(presented->submission.key()->key(), inSheet) << "dismissed with its stack: a new thing";
}

}  // namespace
}  // namespace app
