// A participant walks the adverse-event list, reports a new event through its questionnaire with a
// photograph, and opens a resolved event, through the program's script host with the test back end
// answering; each step's screen is kept as a picture.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "platform/ui/hosts/application_main.h"
#include "tests/src/adverse_events/adverse_events_screen_test.h"
#include "tests/support/snapshot_folder.h"

namespace app {
namespace {

using testing::HasSubstr;
using testing::Not;
using testing_support::ScriptedReply;

// Everything the program will ask for is set up first, because the whole session runs inside one
// call of runOnList. By the time that call returns, the last command has been carried out, and the
// tests work from what is left: the captured output, the request bodies kept by the back end and
// the picture files.
class AdverseEventsSessionTest : public AdverseEventsScreenTest {
 protected:
  // The script and the later checks both build their path here from the same step name, so
  // "1-list" gives the same text in both places. Renaming a step on one side alone would leave
  // screenAfter looking for a command that was not run.
  std::string picture(const std::string& step) {
    return testing_support::snapshotPath(dataFolder(), "adverse-events-" + step).string();
  }
  // Starts the program on the adverse-event list, its bar hidden as the app keeps it.
  int runOnList(const std::string& commands) {
    platform::UIStoryboard::registerScene("Main", "AdverseEventsSession", [] {
      // The list opens further screens and comes back from them, so it has to be the root of a
      // navigation controller rather than stand alone.
      auto navigation = platform::UINavigationController::withRoot(
          platform::UIStoryboard::named("SideEffect")->instantiateViewController("SideEffectListViewController"));
      navigation->setNavigationBarHidden(true, false);
      return navigation;
    });
    // Both names must match the registration above, or the start would ask for a scene other than
    // the one built here.
    platform::UIStoryboard::setInitialScene("Main", "AdverseEventsSession");
    const auto script = (dataFolder() / "session.txt").string();
    // The stream is a temporary, destroyed at the end of this statement, so the script is flushed
    // and closed before the program opens it. A named stream would still be open at the next line.
    std::ofstream(script) << commands;
    // The first argument stands in the place of the program's name. The result is the exit code
    // that the test compares with 0.
    return platform::UIApplicationMain({"velm-qir", "--script", script}, nullptr,
                                       platform::HostStreams{input, output, errors});
  }
  // The back end serves the steps in turn, one per request.
  void playAlong(const std::vector<std::string>& steps) {
    std::vector<ScriptedReply> replies;
    // Each step goes out with status 200, the refused one too: that refusal lies in its body,
    // {"data":null}, and not in the status.
    for (const auto& step : steps) replies.emplace_back(200, step);
    backEnd.replyInTurn("POST", kReportPath, std::move(replies));
  }
};

TEST_F(AdverseEventsSessionTest, TheListANewReportWithAPhotographAndAResolvedEvent) {
  platform::UserDefaults::standard().set(std::string("Alex Morgan"), SessionKey::userName);
  // The list has one standing reply, unlike the report path, since the session comes back to the
  // list and may fetch it again. Dates are milliseconds since 1970: 1708560000000 is midnight UTC
  // on 22 February 2024, and 1706745600000 is 1 February.
  backEnd.reply("GET", kListPath, ScriptedReply(200, R"({"data":[
      {"adverseEventId":31,"createdDate":1708560000000,"description":"Itchy rash on both wrists and ankles","isResolved":"ongoing"},
      {"adverseEventId":12,"createdDate":1706745600000,"description":"Dry, itchy eyes after the new cream","isResolved":"Resolved"}]})"));
  // The opening step is refused once: Retry asks for it again.
  playAlong({
      R"({"data":null})",
      R"({"data":{"adverseEventQuestions":{"questionType":"DICHOTOMOUS","indexValue":1,
          "description":"Did you notice a new skin reaction?"},"totalQuestions":3,"adverseEventId":1301,
          "choices":[{"choice":"Yes"},{"choice":"No"}]}})",
      R"({"data":{"adverseEventQuestions":{"questionType":"OPEN_ENDED","indexValue":2,
          "description":"Describe the reaction"},"totalQuestions":3,"adverseEventId":1301,
          "choices":[{"choice":"text"}]}})",
      R"({"data":{"adverseEventQuestions":{"questionType":"PHOTO","indexValue":3,
          "description":"Add a photograph of the area"},"totalQuestions":3,"adverseEventId":1301,
          "choices":[{"choice":"photo"}]}})",
      R"({"data":{"message":"Your adverse event has been recorded"}})",
  });

  // Replies arrive while the script runs, so a wait-for stands between an action that changes the
  // screen and the picture of the result. The report takes five requests: the refused opening, the
  // Retry, and one for each Next on the three questions. A command added here that sends another
  // report request needs another reply in playAlong. A result other than 0 ends the test, as the
  // checks below would have no complete output to read.
  ASSERT_EQ(runOnList("wait-for Itchy rash on both wrists and ankles\n"
                      "snapshot " +
                      picture("1-list") +
                      "\n"
                      "tap #sideMenuBtn\n"
                      "wait-for #sideTableView\n"
                      "tap #openSideMenuBtn\n"
                      "tap #openSideMenuBtn\n"
                      "snapshot " +
                      picture("1a-menu-slid-away") +
                      "\n"
                      "tap #closeSideBarBtn\n"
                      "wait-for-gone #sideTableView\n"
                      "tap #addEventBtn\n"
                      "wait-for Retry\n"
                      "snapshot " +
                      picture("1b-first-refused") +
                      "\n"
                      "alert Retry\n"
                      "wait-for \"Question 1 of 3\"\n"
                      "snapshot " +
                      picture("2-question") +
                      "\n"
                      "tap Yes\n"
                      "tap #nextBtn\n"
                      "wait-for \"Question 2 of 3\"\n"
                      "type #blankTextField Red patches inside both elbows\n"
                      "snapshot " +
                      picture("3-described") +
                      "\n"
                      "tap #nextBtn\n"
                      "wait-for \"Question 3 of 3\"\n"
                      "tap #selectPhotoBtn1\n"
                      "alert Gallery\n"
                      "wait-for #photoLibraryGrid\n"
                      "snapshot " +
                      picture("4-library") +
                      "\n"
                      "tap #libraryPhoto2\n"
                      "wait-for 3. Add a photograph of the area\n"
                      "snapshot " +
                      picture("4-photo") +
                      "\n"
                      "tap #nextBtn\n"
                      "wait-for Your adverse event has been recorded\n"
                      "snapshot " +
                      picture("5-saved") +
                      "\n"
                      "alert OK\n"
                      "wait-for Dry, itchy eyes\n"
                      "tap #resolvedViewBtn\n"
                      "wait-for View Resolved Adverse Event Details\n"
                      "snapshot " +
                      picture("6-resolved") +
                      "\n"
                      "tap #backBtn\n"
                      "wait-for Itchy rash on both wrists and ankles\n"
                      "tap #viewBtn\n"
                      "wait-for View Ongoing Adverse Event Details\n"
                      "snapshot " +
                      picture("7-ongoing") + "\n"),
            0)
      << errors.str() << output.str();

  // screenAfter is given the command exactly as the script wrote it, which is how one step's
  // screen is told from another's.
  const std::string list = screenAfter("snapshot " + picture("1-list"));
  EXPECT_THAT(list, HasSubstr("Itchy rash on both wrists and ankles"));
  // The day comes from the first event's createdDate, 1708560000000.
  EXPECT_THAT(list, HasSubstr("22nd"));
  EXPECT_THAT(list, HasSubstr("Dry, itchy eyes"));
  // With no step received there is no total, and a progress line drawn anyway would read as a
  // question out of 0.
  EXPECT_THAT(screenAfter("snapshot " + picture("1b-first-refused")), Not(HasSubstr("Question 1 of 0")));
  // The reply holds the bare question, so the "1. " in front shows that the screen adds the number
  // from indexValue.
  EXPECT_THAT(screenAfter("snapshot " + picture("2-question")), HasSubstr("1. Did you notice a new skin reaction?"));
  EXPECT_THAT(screenAfter("snapshot " + picture("2-question")), HasSubstr("Question 1 of 3"));
  EXPECT_THAT(screenAfter("snapshot " + picture("3-described")), HasSubstr("2. Describe the reaction"));
  EXPECT_THAT(screenAfter("snapshot " + picture("4-photo")), HasSubstr("3. Add a photograph of the area"));
  EXPECT_THAT(screenAfter("snapshot " + picture("4-photo")), Not(HasSubstr("Select Option")));
  EXPECT_THAT(screenAfter("snapshot " + picture("5-saved")), HasSubstr("Your adverse event has been recorded"));
  EXPECT_THAT(screenAfter("snapshot " + picture("6-resolved")), HasSubstr("View Resolved Adverse Event Details"));
  EXPECT_THAT(screenAfter("snapshot " + picture("6-resolved")), HasSubstr("Dry, itchy eyes"));

  EXPECT_THAT(screenAfter("snapshot " + picture("7-ongoing")), HasSubstr("View Ongoing Adverse Event Details"));
  EXPECT_THAT(screenAfter("snapshot " + picture("7-ongoing")), HasSubstr("Itchy rash on both wrists and ankles"));

  // Bodies are in the order sent: 0 is the refused opening, 1 the Retry, and 2 to 4 the answers to
  // questions 1 to 3. The count is asserted first so that the indexing below stays in range.
  const auto bodies = bodiesSentTo(kReportPath);
  ASSERT_EQ(bodies.size(), 5u);
  EXPECT_EQ(bodies[1], bodies[0]) << "Retry asks for the opening step again";
  EXPECT_EQ(bodies[2]["answer"], "Yes");
  EXPECT_EQ(bodies[3]["answer"], "Red patches inside both elbows");
  // A photo question is answered with the word "yes", while the photograph itself travels as text
  // in image1, the slot of the first photo button.
  EXPECT_EQ(bodies[4]["answer"], "yes");
  EXPECT_FALSE(bodies[4]["image1"].get<std::string>().empty());
  // The reply gives the id as the number 1301, but the request carries it as text.
  EXPECT_EQ(bodies[4]["adverseEventId"], "1301");
  EXPECT_TRUE(std::filesystem::exists(picture("6-resolved")));
}

}  // namespace
}  // namespace app
