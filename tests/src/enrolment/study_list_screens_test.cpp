// The access-code gate, the study list with its routing and its failures, the welcome screen and
// the screening outcome, driven as a participant would.
#include <gmock/gmock.h>

#include "platform/ui/application.h"
#include "platform/ui/packages/progress_hud.h"
#include "src/enrolment/list_of_studies_table_view_cell.h"
#include "src/enrolment/list_of_studies_view_controller.h"
#include "src/enrolment/thankyou_screen_view_controller.h"
#include "src/enrolment/velm_security_key_view_controller.h"
#include "src/enrolment/welcome_to_study_view_controller.h"
#include "src/network/reply_texts.h"
#include "tests/src/enrolment/enrolment_screen_test.h"

namespace app {
namespace {

using testing_support::ScriptedReply;

// Scripted replies take the path without a prefix, while the requests recorded carry it: the
// logout test below finds "/api/logout".
constexpr const char* studiesPath = "study/fetchStudies";

// Rows: "0" with no image count, "2" with 0 images, "2" with 3 images, "9", "4", and no study.
constexpr const char* sixStudies = R"({"data":[
    {"study":{"default":true,"description":"Adults with eczema","title":"Eczema Adults","enabled":true,"studyStatus":"0"}},
    {"userImageCount":0,"study":{"default":false,"description":"D","title":"Screened","enabled":true,"studyStatus":"2"}},
    {"userImageCount":3,"study":{"default":false,"description":"D","title":"Photographed","enabled":true,"studyStatus":"2"}},
    {"userImageCount":1,"study":{"default":false,"description":"D","title":"Enrolled","enabled":true,"studyStatus":"9"}},
    {"userImageCount":1,"study":{"default":false,"description":"D","title":"Paused","enabled":true,"studyStatus":"4"}},
    {"userImageCount":1,"study":null}]})";

class StudyListTest : public EnrolmentScreenTest {
 protected:
  // The screen alone on the window's root stack, or "" when the root holds more or other.
  std::string signInRoot() const {
    // A root that is no navigation controller, a stack of two or more screens and a top screen
    // that is no SceneDouble all give "". So a sign-in screen merely pushed over the signed-in
    // stack does not pass for a new root.
    auto root = std::dynamic_pointer_cast<platform::UINavigationController>(window->rootViewController());
    auto scene = root && root->viewControllers().size() == 1 ? std::dynamic_pointer_cast<SceneDouble>(root->topViewController())
                                                             : nullptr;
    return scene ? scene->name : "";
  }
  // The reply is scripted before the push, because the list sends its request as it appears.
  std::shared_ptr<ListOfStudiesViewController> openList(const std::string& reply, int status = 200) {
    backEnd.reply("GET", studiesPath, ScriptedReply(status, reply));
    auto list = pushScreen<ListOfStudiesViewController>("ListOfStudiesViewController");
    awaitRequests(1);
    // A list that was read ends in the log line and a refused one in an alert, so either ends the
    // wait. The result is not checked here: after a timeout it is the caller's own expectations
    // that fail.
    testing_support::waitOnMainLoop([&] { return loggedLineContaining("Studies listed") || driver.alert(); });
    settle();
    return list;
  }
  // Scrolls first so that the table has a cell for the row even when it lies below the visible
  // part. The answer is null when there is no cell or it is of another class, and the cell is only
  // good until the table reloads or scrolls on.
  std::shared_ptr<ListOfStudiesTableViewCell> row(ListOfStudiesViewController& list, int index) {
    list.listOfStudyTableView->scrollToRow({0, index}, platform::UITableView::ScrollPosition::top, false);
    settle();
    return std::dynamic_pointer_cast<ListOfStudiesTableViewCell>(list.listOfStudyTableView->cellForRow({0, index}));
  }
  // Taps the row's button; answers the screen on top afterwards.
  std::string tapRow(ListOfStudiesViewController& list, int index) {
    auto cell = row(list, index);
    // No screen has this name, so a missing cell fails the caller's comparison with a readable
    // value instead of ending the run on a null pointer.
    if (!cell) return "(no row)";
    // The row's own button is tapped, not the row: the button is what stores the study and opens
    // the next screen.
    cell->screenQuesBtn->simulateTap();
    settle();
    return topScreen();
  }
  // The stored value is the row's position counted from one, as text: row 0 is "1". "(none)" tells
  // a key that was never set from any position.
  static std::string storedStudy() {
    return platform::UserDefaults::standard().stringForKey(SessionKey::studySelected).value_or("(none)");
  }
};

TEST_F(StudyListTest, RowsShowTheirStudyAndTheStatusTitles) {
  auto list = openList(sixStudies);
  ASSERT_EQ(list->listOfStudyTableView->numberOfRows(0), 6);
  EXPECT_EQ(row(*list, 0)->studyTitleLbl->text(), "Eczema Adults");
  EXPECT_EQ(row(*list, 0)->studyDesLbl->text(), "Adults with eczema");
  // Rows 1 and 2 both have status "2" and differ only in their image count: 0 still offers the
  // screening questions, 3 is waiting for approval.
  EXPECT_EQ(row(*list, 1)->screenQuesBtn->currentTitle(), "Screening Questions");
  EXPECT_EQ(row(*list, 2)->screenQuesBtn->currentTitle(), "Waiting for Approval");
  EXPECT_EQ(row(*list, 5)->studyTitleLbl->text(), "") << "a record without study is an empty row";
  EXPECT_TRUE(list->backButton->isHidden());
  const auto requests = backEnd.requests();
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].headers.value("Authorization"), "Bearer token-1");
}

TEST_F(StudyListTest, TheScrollIndicatorWaitsForTheRows) {
  // The delay keeps the rows away long enough for the first check to see the screen before its
  // reply. With an immediate reply the indicator could be showing already.
  backEnd.reply("GET", studiesPath, ScriptedReply(200, sixStudies).delayedBy(0.3));
  auto list = pushScreen<ListOfStudiesViewController>("ListOfStudiesViewController");
  EXPECT_TRUE(list->scrollSlider->isHidden()) << "nothing to scroll yet";
  awaitRequests(1);
  testing_support::waitOnMainLoop([&] { return loggedLineContaining("Studies listed"); });
  settle();
  EXPECT_FALSE(list->scrollSlider->isHidden());
}

// One list serves all the cases, so each pass has to clear what the tap before it left behind and
// bring the list back on top.
TEST_F(StudyListTest, EachTapStoresItsPositionAndOpensTheScreenItsStatusCallsFor) {
  struct Case {
    int row;
    const char* opens;
    const char* stored;
  };
  // The image count splits status "2": row 1 with 0 images opens the outcome, row 2 with 3 images
  // the waiting screen. Status "9" opens the tabs. Status "4" and the record without a study open
  // nothing, yet their positions are stored like the others.
  const Case cases[] = {
      {0, "ListOfStudiesViewController", "1"},  // no image count: stored, nothing opens
      {1, "ThankyouScreenViewController", "2"}, {2, "WaitingViewController", "3"},       {3, "TabBarController", "4"},
      {4, "ListOfStudiesViewController", "5"},  {5, "ListOfStudiesViewController", "6"},
  };
  auto list = openList(sixStudies);
  for (const Case& c : cases) {
    // Row 3 sets this flag on its way to the tabs. Left in place, it would make the checks for
    // rows 4 and 5 fail.
    platform::UserDefaults::standard().removeObject(SessionKey::enrolmentFinished);
    EXPECT_EQ(tapRow(*list, c.row), c.opens) << c.row;
    EXPECT_EQ(storedStudy(), c.stored) << c.row;
    // Only the study that leads to the tabs ends enrolment on this phone.
    EXPECT_EQ(isEnrolmentFinished(), std::string(c.opens) == "TabBarController") << c.row;
    // Rows 0, 4 and 5 leave the list on top, so there is nothing to pop for them.
    if (topScreen() != "ListOfStudiesViewController") navigation->popToViewController(*list, false);
    settle();
  }
}

TEST_F(StudyListTest, AScreenedStudyOpensTheOutcomeWithoutPhotoSectionUntilTheParticipantChoseToWait) {
  auto list = openList(sixStudies);
  ASSERT_EQ(tapRow(*list, 1), "ThankyouScreenViewController");
  auto outcome = std::dynamic_pointer_cast<ThankyouScreenViewController>(navigation->topViewController());
  // The label about the photographs is visible although this flag is false, so the flag alone does
  // not decide whether it is hidden.
  EXPECT_FALSE(outcome->isShowPhotoSection);
  EXPECT_FALSE(outcome->otherLbl->isHidden());

  // "No, thanks" stores the choice to wait and opens the waiting screen.
  backEnd.reply("GET", "patient/getPatientStudyStatus", ScriptedReply(200, R"({"data":{"status":"PENDING"}})"));
  // The waiting screen's reply is scripted before this tap, because the tap opens that screen.
  outcome->noBtn->simulateTap();
  settle();
  EXPECT_EQ(topScreen(), "WaitingViewController");
  EXPECT_TRUE(platform::UserDefaults::standard().boolForKey(SessionKey::showWaitingScreen));
  navigation->popToViewController(*list, false);
  settle();
  // The record still has status "2" and 0 images, which gave "Screening Questions" before. Only
  // the choice stored on the phone has changed, and it outweighs the image count for both the
  // title and the screen that opens.
  EXPECT_EQ(row(*list, 1)->screenQuesBtn->currentTitle(), "Waiting for Approval");
  EXPECT_EQ(tapRow(*list, 1), "WaitingViewController");
}

// What the server holds may have moved on while the list was covered: each appearance reads the
// studies anew, in place of the rows shown.
TEST_F(StudyListTest, EveryAppearanceReadsTheStudiesAnewInPlaceOfTheRowsShown) {
  auto list = openList(sixStudies);
  // Any screen that covers the list would do here; row 1 is one that opens something.
  ASSERT_EQ(tapRow(*list, 1), "ThankyouScreenViewController");
  backEnd.reply("GET", studiesPath, ScriptedReply(200, R"({"data":[{"userImageCount":0,"study":{"default":true,)"
                                                       R"("description":"D","title":"Screened","enabled":true,)"
                                                       R"("studyStatus":"3"}}]})"));
  // Counted before the pop, because the pop itself makes the list appear and ask again.
  const auto before = backEnd.requests().size();
  navigation->popToViewController(*list, false);
  awaitRequests(before + 1);
  // The six rows must shrink to one. Adding the new record to the old ones would give seven.
  EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return list->listOfStudyTableView->numberOfRows(0) == 1; }))
      << list->listOfStudyTableView->numberOfRows(0) << " rows: the list read now takes the place of the rows shown";
  settle();
  // Status "3" is titled "Approved" and leads to the waiting screen even with 0 images, unlike
  // status "2".
  EXPECT_EQ(row(*list, 0)->screenQuesBtn->currentTitle(), "Approved");
  EXPECT_EQ(tapRow(*list, 0), "WaitingViewController");
}

TEST_F(StudyListTest, AnErrorEnvelopeAlertsAndSignsOutToSignIn) {
  // Set first, so that finding it false below proves that the failure signed the participant out.
  platform::UserDefaults::standard().set(true, SessionKey::loggedIn);
  openList(R"({"error":{"code":500,"message":"Study service unavailable"}})", 500);
  EXPECT_EQ(alertTitle(), "Study service unavailable");
  EXPECT_EQ(alertButton(), "Retry");
  // The alert outlives the change of root: it is read first, and the sign-in screen is already
  // alone on the window's stack beneath it.
  EXPECT_EQ(signInRoot(), "LoginViewController");
  EXPECT_FALSE(platform::UserDefaults::standard().boolForKey(SessionKey::loggedIn));
  EXPECT_FALSE(platform::UserDefaults::standard().stringForKey(SessionKey::studySelected)) << "the session is cleared";
}

TEST_F(StudyListTest, RepliesWithoutAListAreToldAndKeepTheParticipantSignedIn) {
  struct Case {
    const char* body;
    const char* title;
  };
  // In turn: "data" is an object instead of a list, "data" is absent, and a record holds its image
  // count as text instead of a number. The last case names no title, so for it only the presence
  // of an alert is checked.
  const Case cases[] = {
      {R"({"data":{"studies":[]}})", reply_texts::unexpectedReply},
      {R"({"result":[]})", reply_texts::noDataFound},
      {R"({"data":[{"userImageCount":"0"}]})", nullptr},
  };
  for (const Case& c : cases) {
    auto list = openList(c.body);
    const std::string shown = alertTitle();
    if (c.title) {
      EXPECT_EQ(shown, c.title) << c.body;
    }
    EXPECT_NE(shown, "(no alert)") << c.body;
    EXPECT_EQ(list->listOfStudyTableView->numberOfRows(0), 0);
    EXPECT_EQ(topScreen(), "ListOfStudiesViewController");
    // Retry asks again.
    backEnd.reply("GET", studiesPath, ScriptedReply(200, sixStudies));
    // Dismissing presses the alert's button, which sends the request again. The good reply
    // therefore has to be scripted before it, and its six rows show that the retry was handled.
    dismissAlert();
    EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return list->listOfStudyTableView->numberOfRows(0) == 6; }))
        << c.body;
  }
}

TEST_F(StudyListTest, LogoutSignsOutAndEndsTheSessionOnTheBackEnd) {
  // Set before signing out, to show below that logging out clears the session but leaves this
  // choice alone.
  platform::UserDefaults::standard().set(true, SessionKey::showWaitingScreen);
  auto list = openList(R"({"data":[]})");
  list->logoutButton->simulateTap();
  settle();
  // Sign-in replaces the stack as the window's root: a password reset's return to the root lands
  // there, not on the signed-out list.
  EXPECT_EQ(signInRoot(), "LoginViewController");
  // Two requests in all: the list's read and then the logout. The second is waited for, since the
  // sign-in screen may be up before the back end has received it.
  ASSERT_TRUE(testing_support::waitOnMainLoop([&] { return backEnd.requests().size() == 2u; }));
  EXPECT_EQ(backEnd.requests()[1].method, "POST");
  EXPECT_EQ(backEnd.requests()[1].path, "/api/logout");
  EXPECT_TRUE(platform::UserDefaults::standard().boolForKey(SessionKey::showWaitingScreen))
      << "the choice to wait outlives the session";
}

class AccessCodeTest : public EnrolmentScreenTest {};

TEST_F(AccessCodeTest, OnlyTheExactCodePassesTheGateAndEveryNewEditStartsEmpty) {
  auto root = std::make_shared<SceneDouble>("LoginViewController");
  // The gate is presented over a stack of its own with the sign-in screen as root, in place of a
  // pushed screen, so that passing it can be seen as the presentation ending.
  navigation = platform::UINavigationController::withRoot(root);
  show(navigation);
  auto gate = platform::UIStoryboard::named("Main")->instantiateViewController<VelmSecurityKeyViewController>(
      "VelmSecurityKeyViewController");
  gate->modalPresentationStyle = platform::UIModalPresentationStyle::overFullScreen;
  navigation->present(gate, false);
  settle();

  // Wrong case, a space before, a space after, one character too many, one too few, and nothing at
  // all. Each is refused, so the comparison neither trims the text nor ignores case.
  for (const char* wrong : {"ktw5813", " KTW5813", "KTW5813 ", "KTW58134", "KTW581", ""}) {
    ASSERT_TRUE(driver.type("#securityKeyTextField", wrong)) << wrong;
    tap("#submitBtn");
    EXPECT_EQ(alertTitle(), "Security code is not valid, Please contact Velm team or enter a valid code.") << wrong;
    EXPECT_EQ(alertButton(), "OK");
    dismissAlert();
    // Equality also proves that nothing is left of the code typed in the pass before.
    EXPECT_EQ(gate->securityKeyTextField->text(), wrong) << "the field keeps its text";
  }
  // Asks for the object and not the boolean, because a stored false and a missing key both read as
  // false. A refused code must store nothing.
  EXPECT_FALSE(platform::UserDefaults::standard().object(SessionKey::isVelmPasscodeValid));

  ASSERT_TRUE(driver.type("#securityKeyTextField", "KTW5813"));
  EXPECT_EQ(gate->securityKeyTextField->text(), "KTW5813") << "editing again started from an empty field";
  tap("#submitBtn");
  EXPECT_TRUE(platform::UserDefaults::standard().boolForKey(SessionKey::isVelmPasscodeValid));
  EXPECT_FALSE(navigation->presentedViewController());
  EXPECT_FALSE(loggedLineContaining("KTW5813")) << "the typed code stays out of the log";
}

class OutcomeTest : public EnrolmentScreenTest {};

// Three forms of one screen: with no message both ways on are open, with a message and a
// disqualification only the study list is, and with a message alone neither button shows.
TEST_F(OutcomeTest, TheOutcomeShowsTheMessageAndOnlyTheWayOnItAllows) {
  auto review = pushScreen<ThankyouScreenViewController>("ThankyouScreenViewController");
  EXPECT_EQ(review->titleLbl->text(), "Thanks For Screening");
  EXPECT_TRUE(review->backBtn->isHidden());
  EXPECT_FALSE(review->yesBtn->isHidden());
  EXPECT_THAT(review->otherLbl->text().value_or(""), testing::HasSubstr("Photo submission"));
  review->yesBtn->simulateTap();
  settle();
  EXPECT_EQ(topScreen(), "PhotoSubmission1ViewController");

  // The message and the flag are set in the callback, because the labels and buttons are filled in
  // from them when the screen loads.
  auto disqualified = pushScreen<ThankyouScreenViewController>("ThankyouScreenViewController",
                                                               [](ThankyouScreenViewController& screen) {
                                                                 screen.messageStr = "You do not qualify.";
                                                                 screen.isDisqualified = true;
                                                               });
  EXPECT_EQ(disqualified->thankuLbl->text(), "You do not qualify.");
  EXPECT_EQ(disqualified->otherLbl->text(), "");
  EXPECT_TRUE(disqualified->yesBtn->isHidden());
  EXPECT_EQ(disqualified->noBtn->currentTitle(), "Study List");
  backEnd.reply("GET", studiesPath, ScriptedReply(200, R"({"data":[]})"));
  disqualified->noBtn->simulateTap();
  settle();
  EXPECT_EQ(topScreen(), "ListOfStudiesViewController");
  // The same button stores the choice to wait when it reads "No, thanks". As "Study List" it must
  // leave that choice unset, or the list would show the waiting title for a screened study.
  EXPECT_FALSE(platform::UserDefaults::standard().object(SessionKey::showWaitingScreen));

  auto closed = pushScreen<ThankyouScreenViewController>(
      "ThankyouScreenViewController", [](ThankyouScreenViewController& screen) { screen.messageStr = "Thank you."; });
  EXPECT_TRUE(closed->yesBtn->isHidden());
  EXPECT_TRUE(closed->noBtn->isHidden());
}

TEST_F(OutcomeTest, WelcomeLeadsIntoTheScreeningAndBack) {
  // The reply holds no question: the test only needs the screening to be on top, not to be
  // answerable.
  backEnd.reply("POST", "answers/save", ScriptedReply(200, R"({"data":{"choices":[]}})"));
  auto welcome = pushScreen<WelcomeToStudyViewController>("WelcomeToStudyViewController");
  welcome->proceedBtn->simulateTap();
  settle();
  EXPECT_EQ(topScreen(), "ScreeningQuesViewController");
  // Removes the screening first, so that the welcome screen's own back button is tapped while it
  // is on top and leads to the root.
  navigation->popViewController(false);
  settle();
  welcome->backBtn->simulateTap();
  settle();
  EXPECT_EQ(topScreen(), "Root");
}

TEST_F(OutcomeTest, TheWelcomeAddsOneStatusBarStripHoweverOftenItLoads) {
  pushScreen<WelcomeToStudyViewController>("WelcomeToStudyViewController");
  auto window = platform::UIApplication::shared().keyWindow();
  ASSERT_TRUE(window);
  // Counted after the first welcome screen has loaded, so the one strip is already included.
  const auto views = window->subviews().size();
  for (int visit = 0; visit < 3; ++visit) {
    // A new instance each time, since a view controller loads its view only once. If every load
    // added a strip, the window would end with three views more than counted.
    auto again = platform::UIStoryboard::named("Main")->instantiateViewController<WelcomeToStudyViewController>(
        "WelcomeToStudyViewController");
    navigation->pushViewController(again, false);
    settle();
  }
  EXPECT_EQ(window->subviews().size(), views);
}

}  // namespace
}  // namespace app
