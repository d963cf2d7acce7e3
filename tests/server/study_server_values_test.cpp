// The server takes a value only as the app's screen would send it: a head-area estimate of none
// to nine handprints, an answer its question's answer row offers on every questionnaire, an
// appointment as its form requires it, a follow-up of one of the participant's own reported
// events, text where the form sends text, no time after now where its picker stops at now, and
// the same wherever a form limits what it sends; what only an enrolled participant's screens send,
// only from an enrolled participant. Anything else is answered 400 in words (403 for a
// participant not enrolled, 404 for a thing the participant does not have) and changes nothing:
// no row, no file, no kept key.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>

#include "server/database.h"
#include "tests/server/study_server_repeat_fixture.h"

namespace study_server_test {
namespace {

using nlohmann::json;

const std::string estimatePath = "/api/patientSelfEstimation/savePatientSelfEstimation";
const std::string appointmentPath = "/api/appointment/saveAppointment";
const std::string followUpPath = "/api/AdverseEventFollowUp/save";
const std::string eventStepPath = "/api/adverseEventAnswers/save";
const std::string eventFormPath = "/api/adverseEvents/saveAdverseEvents";
const std::string eventsPath = "/api/adverseEventAnswers/getPatientAdverseEvents";
const std::string notePath = "/api/userTextDiary/saveUserTextDiary";
const std::string environmentPath = "/api/environmentFactor/saveEnvironmentFactors";
const std::string ticketPath = "/api/suggestionTicket/saveSuggestionTicket";
const std::string medicinePath = "/api/patientMedication/savePatientMedication";
const std::string doseEndPath = "/api/medicationAnswers/updateMedicineEndDateQirStudy";
const std::string historyPath = "/api/medicalHistory/answers/save";
// 2030-01-01 and 2035-01-01, in milliseconds.
constexpr const char* in2030 = "1893456000000";
constexpr const char* in2035 = "2051222400000";

// An appointment as the new-appointment form sends it.
json appointment(const json& more = json::object()) {
  return withFields({{"description", "Follow-up"},
                     {"email", "coordinator@velm-study.local(Demo Coordinator)"},
                     {"endDate", "2026-12-14T10:00:00.000-0800"},
                     {"guid", ""},
                     {"id", ""},
                     {"frequency", "One Time"},
                     {"startDate", "2026-12-14T09:00:00.000-0800"},
                     {"title", "Skin check"}},
                    more);
}

// A text note, the day's environment readings and a ticket as their screens send them.
json note(const json& more = json::object()) {
  return withFields({{"date", "2026-03-05T14:30:00.000+0000"}, {"text", "Itchy"}, {"title", "Monday"}, {"userId", "2"},
                     {"studyId", "1"}},
                    more);
}
json environment(const json& more = json::object()) {
  return withFields({{"airQuality", "41"}, {"grass", "2"}, {"mold", ""}, {"ragweed", "0"}, {"tree", "3"}, {"uvIndex", "5"},
                     {"date", "03/05/2026"}, {"patientId", "2"}, {"studyId", "1"}},
                    more);
}
json ticket(const json& more = json::object()) {
  return withFields({{"title", "Camera"}, {"description", "It froze"}, {"attachment", ""}}, more);
}
// A medicine as the add-medicine form sends it.
const json medicine{{"medicineName", "Cream"}, {"dosage", "Thin layer"}, {"totalDuration", "2 weeks"},
                    {"dateAdministered", "2026-12-01T09:00:00.000-0800"}, {"affectedAreaName", "Arms"},
                    {"description", "None"}};

class StudyServerValuesTest : public RepeatRuleTest {
 protected:
  // Enrolled, with the week's photographs all stored (an estimate is due), a reported adverse
  // event and an appointment; another participant has an event of their own.
  void SetUp() override {
    RepeatRuleTest::SetUp();
    signUp("sam@example.org");
    enrol();
    data("POST", eventFormPath, {{"description", "Sam's rash"}});
    othersEvent = data("GET", eventsPath)[0]["adverseEventId"].dump();
    signUp();
    enrol();
    photographTheWeeksViews();
    data("POST", eventFormPath, {{"description", "Redness"}, {"isTreatedByProvider", "false"}});
    reportedEvent = data("GET", eventsPath)[0]["adverseEventId"].dump();
    // A report whose questionnaire was opened and left: not on the list.
    unreportedEvent = data("POST", eventStepPath, {{"forward", "NONE"}, {"adverseEventId", "0"}})["adverseEventId"].dump();
    data("POST", appointmentPath, appointment());
    appointmentId = data("GET", "/api/appointment/getAppointmentsAndTasks/studyId=1")[0]["id"].dump();
  }

  // The POEM answered up to its seventh question: the slider and the scale behind, the count of
  // days on screen.
  void answerPoemToItsSeventhQuestion() {
    for (const char* answer : {"20101", "20201", "20301", "6", "50", "20603"}) {
      data("POST", surveyPath, {{"surveyId", "101"}, {"forward", "TRUE"}, {"answer", answer}});
    }
  }

  std::string othersEvent, reportedEvent, unreportedEvent, appointmentId;
};

struct Refused {
  std::string what;
  Sent sent;
  int status;
  std::string reason;
};

TEST_F(StudyServerValuesTest, AValueNoScreenSendsIsRefusedInWordsAndChangesNothing) {
  answerPoemToItsSeventhQuestion();
  data("POST", medicinePath, medicine);
  const std::string medicineId = data("GET", "/api/patientMedication/getPatientMedication")["current"][0]["id"].dump();
  // The report left open is at its date question.
  data("POST", eventStepPath, {{"forward", "TRUE"}, {"answer", "A rash"}, {"adverseEventId", unreportedEvent}});
  const std::string handprints = "The head-area estimate must be a number of handprints from 0 to 9";
  const auto estimate = [](const char* value) {
    return Sent{estimatePath, {{"estimationId", ""}, {"rangeMaxVal", value}, {"studyId", "1"}}};
  };
  const auto poem = [](const char* question, const char* answer) {
    return Sent{surveyPath, {{"surveyId", "101"}, {"forward", "TRUE"}, {"answer", answer}, {"quesID", question}}};
  };
  const std::string endFirst = "End time cannot be before or same as start time";
  const std::string noSuchAppointment = "There is no such appointment of yours to change";
  const auto followUp = [](const std::string& event, const char* forward = "NONE", const char* answer = "") {
    return Sent{followUpPath, {{"forward", forward}, {"answer", answer}, {"adverseEventId", event}}};
  };
  const std::string noEventToFollow = "There is no such adverse event of yours to follow up";
  const std::vector<Refused> refused{
      {"an estimate of 12 handprints", estimate("12"), 400, handprints},
      {"an estimate in words", estimate("abc"), 400, handprints},
      {"no estimate", estimate(""), 400, handprints},
      {"an estimate below none", estimate("-1"), 400, handprints},
      {"the step slider past its last step", poem("204", "11"), 400, "Please enter a whole number from 0 to 10"},
      {"the scale past its ruler", poem("205", "101"), 400, "Please enter a whole number from 0 to 100"},
      {"more days than a week holds", poem("207", "8"), 400, "Please enter a whole number from 0 to 7"},
      {"an appointment without a title", {appointmentPath, appointment({{"title", ""}})}, 400, "Please enter event name"},
      {"an appointment without a note", {appointmentPath, appointment({{"description", ""}})}, 400,
       "Please enter description"},
      {"an appointment with nobody", {appointmentPath, appointment({{"email", ""}})}, 400,
       "Please select a member from dropdown list"},
      {"an appointment without its end", {appointmentPath, appointment({{"endDate", ""}})}, 400,
       "Please select end time"},
      {"a start in another shape", {appointmentPath, appointment({{"startDate", "2026-12-14 09:00"}})}, 400,
       "The start time must be written as 2026-03-05T14:30:00.000-0800"},
      {"a start on no day of the calendar", {appointmentPath, appointment({{"startDate", "2026-02-30T09:00:00.000-0800"}})},
       400, "The start time must be written as 2026-03-05T14:30:00.000-0800"},
      {"an end before the start", {appointmentPath, appointment({{"endDate", "2026-12-14T08:00:00.000-0800"}})}, 400,
       endFirst},
      {"an end at the start", {appointmentPath, appointment({{"endDate", "2026-12-14T18:00:00.000+0100"}})}, 400,
       endFirst},
      {"a frequency the form does not offer", {appointmentPath, appointment({{"frequency", "Monthly"}})}, 400,
       "Please choose how often the appointment is: One Time, Daily or Weekly"},
      {"an update of no appointment", {appointmentPath, appointment({{"id", "999999"}})}, 404, noSuchAppointment},
      {"an update that names no number", {appointmentPath, appointment({{"id", "first"}})}, 404, noSuchAppointment},
      {"an update that ends before it starts", {appointmentPath, appointment({{"endDate", "2026-12-13T10:00:00.000-0800"}})},
       400, endFirst},
      {"a follow-up of no event", followUp("999999"), 404, noEventToFollow},
      {"a follow-up answered for no event", followUp("999999", "TRUE", "Yes"), 404, noEventToFollow},
      {"a follow-up of another participant's event", followUp("0"), 404, noEventToFollow},
      {"a follow-up of a report never handed in", followUp("0"), 404, noEventToFollow},
      {"a follow-up naming no number", followUp("first"), 400, "The adverseEventId must be the number of an adverse event"},
      {"a report's step for no event", {eventStepPath, {{"forward", "NONE"}, {"adverseEventId", "999999"}}}, 404,
       "There is no such adverse event of yours"},
      {"an edit of no event", {eventFormPath, {{"id", "999999"}, {"description", "Swelling"}}}, 404,
       "There is no such adverse event of yours to change"},
      {"a treatment answer that is neither", {eventFormPath, {{"description", "Swelling"}, {"isTreatedForEvent", "maybe"}}},
       400, "Please answer whether it was treated with Yes or No"},
      {"a dose the log does not list", {"/api/studyDrugLog/updateStudyDrugLog",
                                        {{"drugLogId", "99"}, {"initiatedDate", "1765600000000"},
                                         {"initiatedTime", "1765630000000"}, {"comments", "Late"}}},
       404, "There is no such dose in your study drug log"},
      {"a dose without its time", {"/api/studyDrugLog/updateStudyDrugLog",
                                   {{"drugLogId", "1"}, {"initiatedDate", "1765600000000"}, {"comments", "Late"}}},
       400, "Please select the time"},
      {"the end of no medicine", {"/api/medicationAnswers/updateMedicineEndDateQirStudy?medicationId=999999&endDate=1765600000000"},
       404, "There is no such medicine of yours to end"},
      {"a medicine without its dosage", {"/api/patientMedication/savePatientMedication", {{"medicineName", "Cream"}}}, 400,
       "Please enter dosage"},
      {"a ticket without a description", {"/api/suggestionTicket/saveSuggestionTicket", {{"title", "Camera"}}}, 400,
       "Please enter Description"},
      {"a photo-diary entry without a title", {"/api/userPhotoDiary/saveUserPhotoDiaryForQirStudy",
                                               {{"title", ""}, {"photo", photoBase64()}}},
       400, "Please enter title"},
      {"a voice note without a title", {"/api/userVoiceDiary/qirUploadUserVoice", {{"title", ""}}}, 400,
       "Please enter the title first"},
      {"a schedule without its zone", {"/api/notifications/addNotificationSchedule", {{"type", "ALL_DAY"}}}, 400,
       "Please select timezone first."},
      {"a custom schedule without its start", {"/api/notifications/addNotificationSchedule",
                                               {{"timezone", "UTC"}, {"type", "CUSTOM"}, {"endDate", "2000-01-01T20:00:00"}}},
       400, "Please select start time for notifications."},
      {"a withdrawal without a reason", {"/api/users/withdrawalAccount", {{"reason", ""}}}, 400,
       "Please write a reason for your withdrawal"},
      {"a note's title as an object", {notePath, note({{"title", {{"text", "Monday"}}}})}, 400, "The form sends title as text"},
      {"a note's text as a list", {notePath, note({{"text", {"Itchy"}}})}, 400, "The form sends text as text"},
      {"a note's title as 1e308", {notePath, note({{"title", 1e308}})}, 400, "The form sends title as text"},
      {"a note's text as true", {notePath, note({{"text", true}})}, 400, "The form sends text as text"},
      {"a note's text as null", {notePath, note({{"text", nullptr}})}, 400, "The form sends text as text"},
      {"a reading as true", {environmentPath, environment({{"airQuality", true}})}, 400, "The form sends airQuality as text"},
      {"a reading as a list", {environmentPath, environment({{"uvIndex", {5}}})}, 400, "The form sends uvIndex as text"},
      {"a reading in words", {environmentPath, environment({{"grass", "high"}})}, 400, "Each reading must be a whole number"},
      {"a ticket's title as 1e308", {ticketPath, ticket({{"title", 1e308}})}, 400, "The form sends title as text"},
      {"a ticket's description as an object", {ticketPath, ticket({{"description", {{"a", 1}}}})}, 400,
       "The form sends description as text"},
      {"a dose taken in 2030", {"/api/studyDrugLog/updateStudyDrugLog",
                                {{"drugLogId", "1"}, {"initiatedDate", in2030}, {"initiatedTime", in2030}, {"comments", "Late"}}},
       400, "Please select a date"},
      {"a dose at a time in 2030", {"/api/studyDrugLog/updateStudyDrugLog",
                                    {{"drugLogId", "1"}, {"initiatedDate", "1765600000000"}, {"initiatedTime", in2030},
                                     {"comments", "Late"}}},
       400, "Please select the time"},
      {"a medicine ending in 2035", {doseEndPath + "?medicationId=" + medicineId + "&endDate=" + in2035}, 400,
       "Please select an end date"},
      {"a medicine ending on no date", {doseEndPath + "?medicationId=" + medicineId + "&endDate="}, 400,
       "Please select an end date"},
      {"choice 999999 on the medical history", {historyPath, {{"forward", "TRUE"}, {"answer", "999999"}, {"studyId", "1"}}},
       400, "Please tick the answers that apply from those shown"},
      {"words no choice has on the medical history",
       {historyPath, {{"forward", "TRUE"}, {"answer", ""}, {"answerDescription", "Measles"}, {"studyId", "1"}}}, 400,
       "Please tick the answers that apply from those shown"},
      {"choice 999999 on the medication questionnaire", {medicationPath, {{"forward", "TRUE"}, {"answer", "999999"},
                                                                          {"taskId", "0"}, {"medicationId", "0"}}},
       400, "Please choose one of the answers shown"},
      {"choice 999999 on the adverse-event follow-up", followUp(reportedEvent, "TRUE", "999999"), 400,
       "Please choose one of the answers shown"},
      {"an adverse event that started in 2030", {eventStepPath, {{"forward", "TRUE"}, {"answer", in2030},
                                                                 {"adverseEventId", unreportedEvent}}},
       400, "Please choose a date no later than today"},
      {"an adverse event that started at the lowest number", {eventStepPath, {{"forward", "TRUE"},
                                                                              {"answer", "-9223372036854775808"},
                                                                              {"adverseEventId", unreportedEvent}}},
       400, "Please choose a date from 1900 on"},
  };
  int number = 0;
  for (Refused given : refused) {
    SCOPED_TRACE(given.what);
    // The rows that name a thing of the arrangement's.
    const std::string what = given.what;
    if (what == "a follow-up of another participant's event") given.sent.body["adverseEventId"] = othersEvent;
    if (what == "a follow-up of a report never handed in") given.sent.body["adverseEventId"] = unreportedEvent;
    if (what.starts_with("an update that ends")) given.sent.body["id"] = appointmentId;
    const std::string before = everything();
    const auto reply = send(given.sent, "value-" + std::to_string(++number));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, given.status) << reply->body;
    const json body = json::parse(reply->body, nullptr, false);
    EXPECT_EQ(body.is_object() && body.contains("error") ? body["error"].value("message", "") : "", given.reason);
    EXPECT_EQ(everything(), before);
  }
  expectNoOrphanFile();
}

// An id is known by its text, as the server writes it and the app sends it back: digits alone.
// Written any other way it names no record on any route, in a body (a day of a list of days among
// them), a form, a query or a path, and changes nothing (the edit of an adverse event once took
// "05" for event 5 and kept "05"; a note kept a studyId of "+1", a health day one of " 1", and the
// lists answered for participant "-1").
TEST_F(StudyServerValuesTest, AnIdWrittenOtherwiseNamesNoRecordOnAnyRoute) {
  const auto otherwise = [](const char* name) {
    return std::string("The ") + name + " must be written as the study writes ids: digits alone, without a sign, a blank or a leading zero";
  };
  const json day{{"date", "2026-03-05"}, {"steps", "4000"}, {"exercise", "35"}, {"move", "310"}, {"stand", "9"},
                 {"status", "InBed:Asleep"}, {"time", "420:390"}, {"studyId", "1"}};
  std::vector<Refused> refused{
      {"an edit of the reported event", {eventFormPath, {{"id", "0" + reportedEvent}, {"description", "Swelling"}}}, 400,
       otherwise("id")},
      {"a follow-up of the reported event", {followUpPath, {{"forward", "NONE"}, {"answer", ""}, {"adverseEventId", "0" + reportedEvent}}},
       400, otherwise("adverseEventId")},
      {"an update of the appointment", {appointmentPath, appointment({{"id", "0" + appointmentId}})}, 400, otherwise("id")},
      {"a dose of week 01", {"/api/studyDrugLog/updateStudyDrugLog",
                             {{"drugLogId", "01"}, {"initiatedDate", "1765600000000"}, {"initiatedTime", "1765630000000"},
                              {"comments", "Late"}}},
       400, otherwise("drugLogId")},
      {"a survey step of survey 0101", {surveyPath, {{"surveyId", "0101"}, {"forward", "TRUE"}, {"answer", "20101"}}}, 400,
       otherwise("surveyId")},
      {"a screening photograph of its part's id 04", {"/api/images/save-part-image",
                                                       {{"description", "Back"}, {"id", "04"}, {"partImage", photoBase64()}}},
       400, otherwise("id")},
  };
  // Each spelling of a number but the study's own, where an id stands: at the top of a body, in a
  // day of a list of days, as the id of the record an edit names, in a query.
  for (const json& spelling : {json("01"), json("-1"), json("+1"), json(" 1"), json("1 "), json("1.0"), json("1e0"),
                               json("\u0661"), json("\uff11"), json("9223372036854775808"), json("18446744073709551616"),
                               json(-1), json(1.0), json(9223372036854775808u)}) {
    const std::string text = spelling.is_string() ? spelling.get<std::string>() : spelling.dump();
    refused.push_back({"a note of study " + text, {notePath, note({{"studyId", spelling}})}, 400, otherwise("studyId")});
    refused.push_back({"a health day of study " + text, {"/api/appleHealth/saveAppleHeathAndSleepData",
                                                         json::array({day, withFields(day, {{"date", "2026-03-06"}, {"studyId", spelling}})})},
                       400, otherwise("studyId")});
    refused.push_back({"an edit of event " + text, {eventFormPath, {{"id", spelling}, {"description", "Swelling"}}}, 400,
                       otherwise("id")});
    refused.push_back({"the end of medicine " + text + ", in the query",
                       {doseEndPath + "?medicationId=" + httplib::detail::encode_query_param(text) + "&endDate=1765600000000"},
                       400, otherwise("medicationId")});
  }
  int number = 0;
  for (const Refused& given : refused) {
    SCOPED_TRACE(given.what);
    const std::string before = everything();
    const auto reply = send(given.sent, "written-otherwise-" + std::to_string(++number));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, given.status) << reply->body;
    const json body = json::parse(reply->body, nullptr, false);
    EXPECT_EQ(body.is_object() && body.contains("error") ? body["error"].value("message", "") : "", given.reason);
    EXPECT_EQ(everything(), before);
  }
  // A path's number likewise names no call: "studyId=01" and participant "-1" are no list's.
  for (const std::string path : {"/api/appointment/getAppointmentsAndTasks/studyId=01", "/api/appointment/getAppointmentsAndTasks/studyId=-1",
                                 "/api/userTextDiary/getUserTextDiaries/-1", "/api/userVoiceDiary/getUserVoiceDiaries/%2B1",
                                 "/api/appleHealth/getPatientAppleHeathInfo/-1/2026-03-05", "/api/patientSleep/getPatientSleepInfo/%201/2026-03-05",
                                 "/api/flareTask/getUserFlareVoiceDiaries/-1/2026-03-05",
                                 "/api/userTextDiary/getUserTextDiaries/9223372036854775808"}) {
    const auto listed = call("GET", path);
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->status, 404) << path << ": " << listed->body;
  }
  // As the app writes them, the same ids are taken: the event's, and a study's at the top of a note
  // and in a health day.
  data("POST", eventFormPath, {{"id", reportedEvent}, {"description", "Swelling"}});
  data("POST", notePath, note());
  data("POST", "/api/appleHealth/saveAppleHeathAndSleepData", json::array({day}));
}

// The ends of every range are the screen's own answers, and an update may send back what an
// older appointment holds, which the form shows and cannot change.
TEST_F(StudyServerValuesTest, EveryAnswerTheScreenOffersIsTakenAnOlderAppointmentsFrequencyIncluded) {
  answerPoemToItsSeventhQuestion();
  for (const char* handprints : {"0", "9"}) {
    const auto reply = send({estimatePath, {{"estimationId", ""}, {"rangeMaxVal", handprints}, {"studyId", "1"}}}, "");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200) << handprints << ": " << reply->body;
  }
  for (const auto& [question, answer] : {std::pair{"207", "7"}, {"204", "10"}, {"205", "100"}, {"205", "0"}}) {
    data("POST", surveyPath, {{"surveyId", "101"}, {"forward", "TRUE"}, {"answer", answer}, {"quesID", question}});
  }
  EXPECT_EQ(stored("SELECT answer FROM answers WHERE questionnaire = 'survey' AND position = 3"), "10");
  EXPECT_EQ(stored("SELECT answer FROM answers WHERE questionnaire = 'survey' AND position = 4"), "0");
  EXPECT_EQ(stored("SELECT answer FROM answers WHERE questionnaire = 'survey' AND position = 6"), "7");

  // One that ends after midnight, in another zone than its start's.
  data("POST", appointmentPath,
       appointment({{"startDate", "2026-12-14T23:00:00.000-0800"}, {"endDate", "2026-12-15T09:30:00.000+0100"}}));
  study_server::Database(folder / "study.sqlite3")
      .run("UPDATE records SET fields = json_set(fields, '$.frequency', 'Fortnightly') WHERE id = ?1",
           {std::stoll(appointmentId)});
  data("POST", appointmentPath, appointment({{"id", appointmentId}, {"frequency", "Fortnightly"}, {"title", "Moved"}}));
  EXPECT_EQ(stored("SELECT json_extract(fields, '$.title') FROM records WHERE id = " + appointmentId), "Moved");
  const auto changed = send({appointmentPath, appointment({{"id", appointmentId}, {"frequency", "Yearly"}})}, "");
  ASSERT_TRUE(changed);
  EXPECT_EQ(changed->status, 400) << "only the frequency it holds is sent back";
  EXPECT_EQ(stored("SELECT COUNT(*) FROM records WHERE kind = 'appointment'"), "2");
}

// What a form never sends is not kept: whether a report was handed in or has gone away, a
// medicine's end, an estimate's task, and a record's id, day made or state; an owner only as the session's.
TEST_F(StudyServerValuesTest, WhatAFormNeverSendsIsNotKept) {
  data("POST", eventFormPath,
       {{"id", reportedEvent}, {"description", "Redness"}, {"reported", "false"}, {"isResolved", "Resolved"}});
  const json events = data("GET", eventsPath);
  ASSERT_EQ(events.size(), 1u) << "the event is still on the list";
  EXPECT_EQ(events[0]["isResolved"], "Ongoing");

  data("POST", medicinePath, withFields(medicine, {{"endDate", "1765600000000"}, {"type", "Supplement"}}));
  const json taken = data("GET", "/api/patientMedication/getPatientMedication");
  ASSERT_EQ(taken["current"].size(), 1u) << "a medicine the form adds has not ended";
  EXPECT_EQ(taken["current"][0]["type"], "Prescription medication");

  data("POST", estimatePath, {{"estimationId", ""}, {"rangeMaxVal", "4"}, {"studyId", "1"}, {"week", "99"}});
  EXPECT_EQ(stored("SELECT json_extract(fields, '$.week') FROM records WHERE kind = 'estimation'"), "NULL");

  const json extras{{"id", "1"}, {"userId", "1"}, {"patientId", "1"}, {"createdDate", "2020-01-01T00:00:00.000+0000"},
                    {"status", "closed"}, {"handedIn", "true"}};
  data("POST", notePath, withFields(note(), extras));
  data("POST", environmentPath, withFields(environment(), extras));
  data("POST", ticketPath, withFields(ticket(), extras));
  EXPECT_EQ(stored("SELECT COUNT(*) FROM records WHERE kind IN ('textNote', 'environment', 'ticket')"), "3");
  EXPECT_EQ(stored("SELECT group_concat(DISTINCT key) FROM records, json_each(records.fields) WHERE kind IN "
                   "('textNote', 'environment', 'ticket', 'medicine') AND key IN ('id', 'createdDate', 'status', "
                   "'handedIn')"),
            "NULL");
  // The participant a note or the environment record names is the session's, whoever the call named.
  EXPECT_EQ(stored("SELECT group_concat(DISTINCT value) FROM records, json_each(records.fields) WHERE kind IN "
                   "('textNote', 'environment') AND key IN ('userId', 'patientId')"),
            "2");
}

// What only an enrolled participant's screens send is refused before the screening and once a
// screening answer disqualified the participant, whatever the call says.
TEST_F(StudyServerValuesTest, WhatOnlyAnEnrolledParticipantSendsIsRefusedBeforeEnrolmentAndAfterDisqualification) {
  const std::vector<std::pair<const char*, Sent>> enrolledOnly{
      {"a text note", {notePath, note()}},
      {"a survey's step", {surveyPath, {{"surveyId", "101"}, {"forward", "TRUE"}, {"answer", "20101"}}}},
      {"a health day", {"/api/appleHealth/saveAppleHeathInfo", {{"date", "2026-03-05"}, {"steps", "400"}}}},
      {"a medicine", {medicinePath, medicine}},
      {"an adverse event", {eventFormPath, {{"description", "Redness"}}}},
      {"a body-map picture", {"/api/images/save-affected-image", {{"description", "Arm"}, {"partImage", photoBase64()}}}},
      {"an appointment", {appointmentPath, appointment()}},
  };
  const std::string refusal = "Only a participant enrolled in the study can record this.";
  signUp("lee@example.org");
  int number = 0;
  for (const char* standing : {"before the screening", "disqualified"}) {
    if (std::string(standing) == "disqualified") {
      data("POST", screeningPath, screeningStep("10102"));
      ASSERT_EQ(data("GET", "/api/patient/getPatientStudyStatus")["status"], "DISQUALIFIED");
    }
    for (const auto& [what, sent] : enrolledOnly) {
      SCOPED_TRACE(std::string(what) + " " + standing);
      const std::string before = everything();
      const auto reply = send(sent, "enrolled-" + std::to_string(++number));
      ASSERT_TRUE(reply);
      EXPECT_EQ(reply->status, 403) << reply->body;
      const json body = json::parse(reply->body, nullptr, false);
      EXPECT_EQ(body.is_object() && body.contains("error") ? body["error"].value("message", "") : "", refusal);
      EXPECT_EQ(everything(), before);
    }
  }
  expectNoOrphanFile();
}

// The day `days` from today in UTC, "yyyy-MM-dd".
std::string dayFromToday(int days) {
  const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
  const std::chrono::year_month_day date{today + std::chrono::days{days}};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()));
  return text;
}

// A health or sleep day carries its measures as the phone writes them, whole numbers as text, on
// a day up to tomorrow in the phone's zone (two days ahead of the server's at most); a day of another
// shape is refused in words and changes nothing, and what no phone sends is not kept.
TEST_F(StudyServerValuesTest, AHealthDayIsTakenAsThePhoneWritesItAndNothingElse) {
  const json day{{"date", "2026-03-05"}, {"steps", "4000"}, {"exercise", "35"}, {"move", "310"}, {"stand", "9"},
                 {"status", "InBed:Asleep"}, {"time", "420:390"}, {"studyId", "1"}};
  const std::string uploadPath = "/api/appleHealth/saveAppleHeathAndSleepData";
  const std::string sleepPath = "/api/patientSleep/saveSleepInfo";
  const std::string measure = " of each day must be a number";
  const std::string notADay = "The date of each day must read as yyyy-MM-dd";
  const std::string afterToday = "The date of each day must be a day from 1970 to today";
  const std::vector<Refused> refused{
      {"steps beyond any count", {uploadPath, json::array({withFields(day, {{"steps", "1e+308"}})})}, 400, "The steps" + measure},
      {"steps as a word", {uploadPath, json::array({withFields(day, {{"steps", "true"}})})}, 400, "The steps" + measure},
      {"minutes in thousands", {sleepPath, withFields(day, {{"exercise", "1,035"}})}, 400, "The exercise" + measure},
      {"hours below nothing", {sleepPath, withFields(day, {{"stand", "-3"}})}, 400, "The stand" + measure},
      {"steps as a JSON number", {uploadPath, json::array({withFields(day, {{"steps", 4000}})})}, 400,
       "The form sends steps as text"},
      {"an object as the move", {uploadPath, json::array({withFields(day, {{"move", {{"kcal", "310"}}}})})}, 400,
       "The form sends move as text"},
      {"a night of no minutes", {sleepPath, withFields(day, {{"time", "late:early"}})}, 400,
       "The time of each day must be minutes in bed and asleep, as 420:390"},
      {"the year 0000", {uploadPath, json::array({withFields(day, {{"date", "0000-01-01"}})})}, 400, afterToday},
      {"the year 9999", {sleepPath, withFields(day, {{"date", "9999-12-31"}})}, 400, afterToday},
      {"three days ahead", {uploadPath, json::array({withFields(day, {{"date", dayFromToday(3)}})})}, 400, afterToday},
      {"the thirtieth of February", {sleepPath, withFields(day, {{"date", "2026-02-30"}})}, 400, notADay},
      {"a good day beside a bad one",
       {uploadPath, json::array({day, withFields(day, {{"date", "2026-03-06"}, {"steps", "many"}})})}, 400,
       "The steps" + measure},
  };
  int number = 0;
  for (const auto& [what, sent, status, reason] : refused) {
    SCOPED_TRACE(what);
    const std::string before = everything();
    const auto reply = send(sent, "day-" + std::to_string(++number));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, status) << reply->body;
    const json body = json::parse(reply->body, nullptr, false);
    EXPECT_EQ(body.is_object() && body.contains("error") ? body["error"].value("message", "") : "", reason);
    EXPECT_EQ(everything(), before);
  }

  // Tomorrow is today somewhere; keys no phone sends are dropped, and the day is the session's.
  data("POST", uploadPath,
       json::array({withFields(day, {{"date", dayFromToday(1)}, {"isAdmin", "true"}, {"userId", "1"}, {"id", "7"}})}));
  const std::string tomorrow = " FROM records WHERE kind = 'health' AND json_extract(fields, '$.date') = '" + dayFromToday(1) + "'";
  EXPECT_EQ(stored("SELECT json_extract(fields, '$.steps')" + tomorrow), "4000");
  EXPECT_EQ(stored("SELECT json_extract(fields, '$.isAdmin')" + tomorrow), "NULL");
  EXPECT_EQ(stored("SELECT json_extract(fields, '$.userId')" + tomorrow), stored("SELECT user_id" + tomorrow));
  EXPECT_EQ(stored("SELECT json_extract(fields, '$.userId')" + tomorrow), "2") << "the participant's own, not the one sent";
}

// A screening photograph comes from a participant in the screening and is of one of its parts or
// sides: one of no part is refused in words and counts against nothing, so the three real parts
// are still taken after it; before the screening and once disqualified, none is taken.
TEST_F(StudyServerValuesTest, AScreeningPhotographIsOfAPartAndComesFromTheScreening) {
  const std::string partPath = "/api/images/save-part-image";
  const auto photograph = [](const char* part) {
    return json{{"description", part}, {"id", ""}, {"partImage", photoBase64()}};
  };
  const auto refusal = [](const httplib::Result& reply) {
    const json body = json::parse(reply->body, nullptr, false);
    return body.is_object() && body.contains("error") ? body["error"].value("message", "") : "";
  };
  signUp("lee@example.org");
  std::string before = everything();
  auto reply = send({partPath, photograph("Back")}, "before-screening");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 403);
  EXPECT_EQ(refusal(reply), "Screening photographs are taken after the screening questions. Please answer them first.");
  EXPECT_EQ(everything(), before);

  answerEveryScreeningQuestion();
  const std::string noPart = "A screening photograph must be of one of the body parts the screening lists.";
  int number = 0;
  for (const char* part : {"", "Elbow", "special area", "Special Areas of Interest (left)"}) {
    SCOPED_TRACE(part);
    before = everything();
    reply = send({partPath, photograph(part)}, "no-part-" + std::to_string(++number));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 400);
    EXPECT_EQ(refusal(reply), noPart);
    EXPECT_EQ(everything(), before);
  }
  for (const char* part : {"Back", "Face and Neck", "special_front_body"}) {
    reply = send({partPath, photograph(part)}, "part-" + std::to_string(++number));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200) << part << ": " << reply->body;
  }
  EXPECT_EQ(data("GET", "/api/images/get-body-parts/1")["totalCount"], 3);
  EXPECT_EQ(refusal(call("POST", partPath, photograph("Back of Legs"))), "Cannot upload more than 3 photos");

  signUp("kim@example.org");
  data("POST", screeningPath, screeningStep("10102"));
  ASSERT_EQ(data("GET", "/api/patient/getPatientStudyStatus")["status"], "DISQUALIFIED");
  before = everything();
  reply = send({partPath, photograph("Back")}, "disqualified");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 403);
  EXPECT_EQ(refusal(reply), "Only a participant in the study's screening can send screening photographs.");
  EXPECT_EQ(everything(), before);
  expectNoOrphanFile();
}

}  // namespace
}  // namespace study_server_test
