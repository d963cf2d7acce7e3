// A correction whose call never reaches the server, to a record the server already holds in its
// earlier words: the form's read of what the server holds finds the earlier record, which must not
// pass for the correction. Each row changes only what a loose comparison would miss (an adverse
// event's resolution date or treatment answer, a dose's day and time), so the screen tells the
// correction may have been saved, and the Submit after it stores it.
#include <gmock/gmock.h>

#include <chrono>
#include <ctime>

#include "tests/e2e/lost_reply_roads.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

// The day of `moment` in the phone's zone, as "yyyy-MM-dd".
std::string localDay(std::time_t moment) {
  std::tm local{};
  localtime_r(&moment, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

// The day `daysBack` days before today.
std::string dayBefore(int daysBack) {
  return localDay(std::chrono::system_clock::to_time_t(std::chrono::system_clock::now() -
                                                       std::chrono::hours(24 * daysBack)));
}

// The day of a stored instant in milliseconds.
std::string dayOfStored(const std::string& milliseconds) {
  return localDay(static_cast<std::time_t>(std::stoll(milliseconds) / 1000));
}

// The event reported, its treatment saved from the edit form, then opened in the edit form again:
// the event the server holds is the one the form opens on.
const std::vector<std::string> editedEventOpenedAgain = joined(
    {reportAdverseEvent,
     {"tap #nextBtn", "wait-for Your adverse event has been recorded", "alert OK", "wait-for Itchy rash on both wrists",
      "tap #viewBtn", "wait-for View Ongoing Adverse Event Details", "tap #editButton",
      "wait-for Edit Adverse Event Details", "type #treatedWith Cool compress", "tap #submitButton",
      "wait-for Side Effect Updated", "alert OK", "wait-for View Ongoing Adverse Event Details", "tap #editButton",
      "wait-for Edit Adverse Event Details"}});

// The correction's Submit, dropped; the list read shows it missing, so the form tells it was not
// saved, and it is sent again.
const std::string eventInDoubt = "Your adverse event 'Itchy rash on both wrists' was not saved.";
const std::vector<std::string> eventSubmittedTwice = {
    "tap #submitButton", "wait-for " + eventInDoubt + " 30", "snapshot-fault", "alert OK", "tap #submitButton",
    "wait-for Side Effect Updated", "alert OK", "wait-for View Ongoing Adverse Event Details", "snapshot-end"};

// The one reported event, as the server keeps it.
nlohmann::json theReportedEvent(const LostReplyRoadsTest& test) {
  EXPECT_EQ(reportedAdverseEvents(test), 1u);
  for (const auto& event : test.records("adverseEvent")) {
    if (event.value("reported", true)) return event;
  }
  return nlohmann::json::object();
}

void expectToldInDoubtNotSaved(const LostReplyRoadsTest& test, const std::string& inDoubt) {
  EXPECT_THAT(test.shownAtFault(), HasSubstr(inDoubt));
  EXPECT_THAT(test.shownAtFault(), Not(HasSubstr("Success")));
}

const std::string doseDay = dayBefore(3);
// Told first that it may have been saved (the read failed), then, the correction dropped, as the read shows it.
const std::string doseInDoubt = "Your study-drug dose 'Week 1'";

std::vector<Road> correctionRoads() {
  using T = const LostReplyRoadsTest&;
  return {
      // The usual edit of an ongoing event: its resolution date, today.
      {"AdverseEventResolvedDroppedThenSentAgain", Start::enrolled,
       {Fault::dropped, "POST", "adverseEvents/saveAdverseEvents", 2},
       joined({editedEventOpenedAgain, {"tap #btnDateOfResolution", "wait-for [Ok]", "alert Ok"}, eventSubmittedTwice}),
       {},
       [](T test) {
         expectToldInDoubtNotSaved(test, eventInDoubt);
         const auto event = theReportedEvent(test);
         EXPECT_EQ(event.value("resolutionDate", ""), dayBefore(0) + "T00:00") << event.dump();
         EXPECT_EQ(event.value("treatedWith", ""), "Cool compress") << event.dump();
         EXPECT_THAT(test.shownAtEnd(), HasSubstr(dayBefore(0)));
       }},
      // A treatment answer alone: treated for the event.
      {"AdverseEventTreatedForDroppedThenSentAgain", Start::enrolled,
       {Fault::dropped, "POST", "adverseEvents/saveAdverseEvents", 2},
       joined({editedEventOpenedAgain, {"tap #btnTreatedFor", "wait-for [Yes]", "alert Yes"}, eventSubmittedTwice}),
       {},
       [](T test) {
         expectToldInDoubtNotSaved(test, eventInDoubt);
         const auto event = theReportedEvent(test);
         EXPECT_EQ(event.value("isTreatedForEvent", ""), "true") << event.dump();
         EXPECT_EQ(event.value("treatedWith", ""), "Cool compress") << event.dump();
       }},
      // The dose's reply lost and the read after it failing, so it may have been saved (it was);
      // its day then corrected (the time moves onto that day) and the correction dropped.
      {"DoseDayCorrectedDroppedThenSentAgain", Start::enrolled,
       {Fault::replyLost, "POST", "studyDrugLog/updateStudyDrugLog", 1},
       {"tap Study Drug Log", "wait-for Week 1 dose", "tap Week 1 dose", "wait-for #submitButton",
        "tap #datePickerButton", "wait-for [Ok]", "alert Ok", "tap #nowButton", "type #locationField Home",
        "type #commentsTextView Evening dose with dinner", "tap #submitButton", "wait-for " + doseInDoubt + " 30",
        "alert OK", "tap #datePickerButton", "wait-for [Ok]", "pick #dateTimePicker " + doseDay, "alert Ok",
        "tap #submitButton", "wait-for " + doseInDoubt + " 30", "snapshot-fault", "alert OK", "tap #submitButton",
        "wait-for Study drug log updated successfully", "alert OK", "wait-for Evening dose with dinner", "snapshot-end"},
       {},
       [](T test) {
         expectToldInDoubtNotSaved(test, doseInDoubt);
         const auto doses = test.records("drugLog");
         ASSERT_EQ(doses.size(), 1u);
         EXPECT_EQ(doses[0].value("comments", ""), "Evening dose with dinner");
         EXPECT_EQ(dayOfStored(doses[0].value("initiatedDate", "0")), doseDay) << doses[0].dump();
         EXPECT_EQ(dayOfStored(doses[0].value("initiatedTime", "0")), doseDay) << doses[0].dump();
       },
       readFailsAfterSubmit("studyDrugLog/updateStudyDrugLog", drugLogRead), nullptr,
       {{Fault::dropped, "POST", "studyDrugLog/updateStudyDrugLog", 2}}},
  };
}

INSTANTIATE_TEST_SUITE_P(CorrectionsReadBack, LostReplyRoadsTest, testing::ValuesIn(onBothBackEnds(correctionRoads())), roadName);

}  // namespace
}  // namespace e2e
