#include "src/components/form_submission.h"

#include <gtest/gtest.h>

#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "tests/src/components/submission_replies.h"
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
  FormSubmission submission{"notes"};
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
  std::string key() const { return form->submission.send("").key->key(); }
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
  auto lost = form->submission.send("").key;
  const std::string first = lost->key();
  nav->popViewController(false);
  const std::string next = key();
  EXPECT_NE(next, first) << "popped: a new thing";
  lost->succeeded();
  lost->refused(refusedAsTooLate);
  EXPECT_EQ(key(), next) << "a late reply to the thing before";
  form->submission.send("").key->succeeded();
  EXPECT_NE(key(), next) << "accepted: the next Submit is a new thing";

  auto presented = std::make_shared<Form>();
  auto sheet = UINavigationController::withRoot(presented);
  sheet->modalPresentationStyle = UIModalPresentationStyle::fullScreen;
  tabs->present(sheet, false);
  const std::string inSheet = presented->submission.send("").key->key();
  presented->dismiss(false);
  EXPECT_NE(presented->submission.send("").key->key(), inSheet) << "dismissed with its stack: a new thing";
}

// What the notice of unsent words says of the form's words after each reply the road can give:
// "may have been saved" only where a Submit carrying those very words is out or went unanswered,
// and nothing at all of words accepted.
TEST_F(FormSubmissionTest, WordsMayBeSavedOnlyWhereAnUnansweredSubmitCarriedThem) {
  using Reply = SubmitReply;
  struct Sent {
    std::string words;
    Reply reply;
  };
  struct Case {
    const char* name;
    std::vector<Sent> sent;
    std::string onScreen;
    SendOutcome told;
  };
  const auto maybe = SendOutcome::maybeSaved;
  const auto no = SendOutcome::notSaved;
  const Case cases[] = {
      {"never sent", {}, "A", no},
      {"still out", {{"A", Reply::out}}, "A", maybe},
      {"still out, then changed on screen", {{"A", Reply::out}}, "A, later", no},
      {"unanswered, a correction still out", {{"A", Reply::none}, {"B", Reply::out}}, "B", maybe},
      {"unanswered", {{"A", Reply::none}}, "A", maybe},
      {"unanswered, then changed on screen", {{"A", Reply::none}}, "A, later", no},
      {"unanswered, the same again refused", {{"A", Reply::none}, {"A", Reply::sessionEnded}}, "A", maybe},
      {"unanswered, a correction refused", {{"A", Reply::none}, {"B", Reply::sessionEnded}}, "B", no},
      {"unanswered, a correction refused, the first back", {{"A", Reply::none}, {"B", Reply::refusedWithReason}},
       "A", maybe},
      {"unanswered twice", {{"A", Reply::none}, {"B", Reply::none}}, "A", maybe},
      {"unanswered, then accepted", {{"A", Reply::none}, {"A", Reply::accepted}}, "A", SendOutcome::saved},
      {"accepted, then changed on screen", {{"A", Reply::accepted}}, "A, later", no},
      {"refused with a reason", {{"A", Reply::refusedWithReason}}, "A", no},
      {"unanswered, then too late", {{"A", Reply::none}, {"A", Reply::tooLate}}, "A", no},
  };
  for (const auto& each : cases) {
    FormSubmission submission{each.name};
    for (const auto& sent : each.sent) {
      const auto key = submission.send(sent.words).key;
      key->key();
      key->sending();
      settle(*key, sent.reply);
    }
    EXPECT_EQ(submission.outcome(each.onScreen), each.told) << each.name;
  }
}

// Words the participant let go unanswered ("Don't Send") are named no more where a session ends,
// until they are sent again; other words on the form are still not saved.
TEST_F(FormSubmissionTest, WordsTheParticipantLeftAreNamedNoMoreUntilSentAgain) {
  FormSubmission submission{"notes"};
  const auto unanswered = [&submission](const std::string& words) {
    const auto key = submission.send(words).key;
    key->key();
    key->sending();
    settle(*key, SubmitReply::none);
    return key;
  };
  const auto left = unanswered("A");
  left->leave();
  submission.left(left, "A");
  EXPECT_EQ(submission.outcome("A"), SendOutcome::left);
  EXPECT_EQ(submission.outcome("A, later"), SendOutcome::notSaved) << "changed since: not the thing left";
  unanswered("A");
  EXPECT_EQ(submission.outcome("A"), SendOutcome::maybeSaved) << "sent again: a thing of its own, in doubt";
}

}  // namespace
}  // namespace app
