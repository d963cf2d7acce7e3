// An adverse event walked through the program's screens against the study server: reported with a
// photograph, viewed, edited on the form (its doctor's answer changed), updated through its
// questionnaire keeping the photograph and that answer, followed up and resolved; the server keeps
// one event all along.
#include <gmock/gmock.h>

#include <regex>

#include "tests/e2e/participant_walk.h"

namespace e2e {
namespace {

using testing::HasSubstr;

// The fixture adds one account and one filter over the stored records; the walking, the snapshots
// and the reads of the server come from ParticipantWalkTest.
class AdverseEventWalkTest : public ParticipantWalkTest {
 protected:
  // The same pair enrols the participant and goes into the first start's script, so the two uses
  // must agree.
  static constexpr const char* email = "ada@example.org";
  static constexpr const char* password = "Secret#56";

  // The events the questionnaire or the form reported (a questionnaire left early reports none).
  std::vector<nlohmann::json> reportedEvents() const {
    std::vector<nlohmann::json> events;
    for (auto& event : storedRecords("adverseEvent")) {
      // A record without a "reported" field counts as reported; one is left out only when the
      // field is there and false.
      if (event.value("reported", true)) events.push_back(event);
    }
    return events;
  }
};

// Two runs of the program share one event: the first reports and edits it, the second updates and
// resolves it. The server's records are read after each run, and the photograph read after the
// first is the measure for the second.
TEST_F(AdverseEventWalkTest, ReportedViewedEditedUpdatedAndResolvedAsOneEvent) {
  enrolThroughTheServer(email, password);

  std::vector<std::string> first = firstStart(email, password);
  // The vector's type is spelled out because the list mixes plain literals with the strings
  // snapshot returns. Each snapshot's name is read back below by printedAt, so a rename has to be
  // made in both places.
  for (const std::string& line : std::vector<std::string>{
           "tap #sideMenuBtn", "wait-for Adverse Events", "tap Adverse Events", "wait-for #addEventBtn",
           "tap #addEventBtn", "wait-for \"Question 1 of 5\"", "type #blankTextField Itchy rash on both wrists",
           "tap #nextBtn", "wait-for \"Question 2 of 5\"", "tap #dateField", "tap Done", "tap #nextBtn",
           "wait-for \"Question 3 of 5\"", "tap Mild", "tap #nextBtn", "wait-for \"Question 4 of 5\"", "tap Yes",
           "tap #nextBtn", "wait-for \"Question 5 of 5\"", "tap #selectPhotoBtn1", "alert Camera",
           "wait-for Take Picture", "tap Take Picture", "wait-for Use Photo", "tap Use Photo",
           "wait-for \"Question 5 of 5\"", "tap #nextBtn", "wait-for Your adverse event has been recorded",
           "alert OK", "wait-for Itchy rash on both wrists", snapshot("adverse-event-1-reported"),
           // Viewed, then edited on the form.
           "tap #viewBtn", "wait-for View Ongoing Adverse Event Details", snapshot("adverse-event-2-viewed"),
           "tap #editButton", "wait-for Edit Adverse Event Details",
           "type #descriptionOfAdverseEvent , now swollen", "type #treatedWith Cool compress", "tap #btnTreatedFor",
           "alert Yes", "tap #btnTreatedByProvider", "alert No", snapshot("adverse-event-3-editing"), "tap #submitButton", "wait-for Side Effect Updated",
           "alert OK", "wait-for View Ongoing Adverse Event Details", snapshot("adverse-event-4-viewed-again"),
           "tap #backBtn", "wait-for #addEventBtn", "wait-for now swollen", snapshot("adverse-event-5-list")}) {
    first.push_back(line);
  }
  ASSERT_EQ(walk(lines(first)), 0) << output;

  const std::string viewed = printedAt("adverse-event-2-viewed");
  EXPECT_THAT(viewed, HasSubstr("Itchy rash on both wrists"));
  // The walk accepts whatever day the date picker offers, so only the shape of a date is looked
  // for, such as 2024-05-01, anywhere in the printed screen.
  EXPECT_TRUE(std::regex_search(viewed, std::regex("\\d{4}-\\d{2}-\\d{2}"))) << "the onset day: " << viewed;
  const std::string editing = printedAt("adverse-event-3-editing");
  // Typing adds to the text already in the field: "Itchy rash on both wrists" followed by ", now
  // swollen" gives the whole sentence expected here.
  EXPECT_THAT(editing, HasSubstr("Itchy rash on both wrists, now swollen"));
  EXPECT_THAT(editing, HasSubstr("Cool compress"));
  const std::string viewedAgain = printedAt("adverse-event-4-viewed-again");
  EXPECT_THAT(viewedAgain, HasSubstr("Itchy rash on both wrists, now swollen")) << "the form shows what was saved";
  EXPECT_THAT(viewedAgain, HasSubstr("Cool compress"));

  auto events = reportedEvents();
  ASSERT_EQ(events.size(), 1u) << "an edit changes the event, it adds none";
  EXPECT_EQ(events[0]["description"], "Itchy rash on both wrists, now swollen");
  EXPECT_EQ(events[0]["treatedWith"], "Cool compress");
  // The form's yes and no answers are stored as the strings "true" and "false", so they are
  // compared with text and not with booleans.
  EXPECT_EQ(events[0]["isTreatedForEvent"], "true");
  EXPECT_EQ(events[0]["isTreatedByProvider"], "false") << "the doctor's answer as the form changed it";
  // The whole value has to match: a day at midnight without seconds or zone, as in
  // 2024-05-01T00:00. A missing date reads as an empty string and fails.
  EXPECT_TRUE(std::regex_match(events[0].value("onSetDate", ""), std::regex("\\d{4}-\\d{2}-\\d{2}T00:00")))
      << events[0].dump();
  // The questionnaire's answers are the form's: its update shows what the form saved.
  EXPECT_EQ(storedAnswers(folder / "server", "adverseEvent")[3].answer, "No");
  // Answers are indexed from zero: 0 is Question 1 and 3 is Question 4, which the walk answered
  // Yes before the form turned it to No.
  EXPECT_EQ(storedAnswers(folder / "server", "adverseEvent")[0].answer, "Itchy rash on both wrists, now swollen");
  // This is a copy, because events is filled anew after the second run.
  const nlohmann::json photograph = events[0]["image1"];
  // Without this check, two missing or empty photographs would compare equal at the end and the
  // test would pass with nothing kept.
  ASSERT_TRUE(photograph.is_string() && !photograph.get<std::string>().empty()) << events[0].dump();

  // The next start: the row's Edit walks the questionnaire again, the photograph already there,
  // then the follow-up says it has gone away.
  std::vector<std::string> second = secondStart();
  // Next is tapped on all five questions with nothing typed or chosen, so what the update sends is
  // what the questionnaire was filled with from the earlier answers.
  for (const std::string& line : std::vector<std::string>{
           "tap #sideMenuBtn", "wait-for Adverse Events", "tap Adverse Events", "wait-for now swollen",
           "tap #editBtn", "wait-for \"Question 1 of 5\"", "wait-for now swollen", "tap #nextBtn",
           "wait-for \"Question 2 of 5\"", "tap #nextBtn", "wait-for \"Question 3 of 5\"", "tap #nextBtn",
           "wait-for \"Question 4 of 5\"", "tap #nextBtn", "wait-for \"Question 5 of 5\"",
           "wait-for UIButton \"\" #selectPhotoBtn1", snapshot("adverse-event-6-update-photograph"), "tap #nextBtn",
           "wait-for Your adverse event has been recorded", "alert OK", "wait-for now swollen", "tap #followUpBtn",
           "wait-for \"Question 1 of 2\"", "tap Yes", "tap #nextBtn", "wait-for \"Question 2 of 2\"",
           "type #blankTextField Gone after a week", "tap #nextBtn", "wait-for Your follow-up has been recorded",
           "alert OK", "wait-for #resolvedViewBtn", snapshot("adverse-event-7-resolved")}) {
    second.push_back(line);
  }
  ASSERT_EQ(walk(lines(second)), 0) << output;
  EXPECT_THAT(printedAt("adverse-event-6-update-photograph"), HasSubstr("UIButton \"\" #selectPhotoBtn1"))
      << "the kept photograph fills its slot";
  EXPECT_THAT(printedAt("adverse-event-7-resolved"), HasSubstr("Resolved"));

  events = reportedEvents();
  // Still one record: the update and the follow-up both changed the event reported in the first
  // run.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["image1"], photograph) << "the update kept the photograph";
  EXPECT_EQ(events[0]["description"], "Itchy rash on both wrists, now swollen");
  EXPECT_EQ(events[0]["isResolved"], "Resolved");
  // Question 4 was passed untouched in the update, so a form edit that had not reached the
  // questionnaire's answers would bring the first Yes back here.
  EXPECT_EQ(events[0]["isTreatedByProvider"], "false") << "one doctor's answer through the update and follow-up";
}

}  // namespace
}  // namespace e2e
