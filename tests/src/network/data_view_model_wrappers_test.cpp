// The fetches that send their own request, against the test back end.
#include <gtest/gtest.h>

#include "platform/foundation/user_defaults.h"
#include "src/network/records/side_effects_model.h"
#include "src/base/app_config.h"
#include "src/base/session_store.h"
#include "src/network/records/lab_data_model.h"
#include "src/network/records/calendar_data_model.h"
#include "src/network/records/medication_data_model.h"
#include "src/network/records/support_data_model.h"
#include "src/network/data_view_model.h"
#include "src/network/reply_texts.h"
#include "src/network/router.h"
#include "tests/src/network/data_view_model_outcome.h"
#include "tests/support/app_test.h"
#include "tests/support/main_loop_wait.h"
#include "tests/support/reply_fixture.h"
#include "tests/support/test_back_end.h"

namespace app {
namespace {

using namespace decoding_test;
using Kind = Outcome::Kind;
using testing_support::ScriptedReply;

// These tests run whole fetches: a scripted reply is set for a method and path, the fetch sends
// its request through the router, and the test then checks both the recorded outcome and the
// requests the back end received. The fixture points the shared configuration at the test back end
// and stores an access token before each test. Some fetches take the study from the user defaults,
// others get their ids as arguments. Since callbacks arrive on the main loop, a test must wait for
// its outcome before it checks the result.
class RequestWrapperTest : public testing_support::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // The copy must be taken before the address is changed, since TearDown puts it back into the
    // shared object that later tests in the process also use.
    saved_ = AppConfig::shared();
    AppConfig::shared().apiBaseURL = backEnd.baseURL() + "api/";
    SessionStore::setAccessToken("tok-42");
  }
  void TearDown() override {
    AppConfig::shared() = saved_;
    AppTest::TearDown();
  }

  void selectStudy(platform::PropertyValue study) {
    platform::UserDefaults::standard().set(std::move(study), SessionKey::studySelected);
  }
  void waitFor(const Outcome& outcome) {
    ASSERT_TRUE(testing_support::waitOnMainLoop([&] { return outcome.calls > 0; }));
    // The loop runs on after the first callback so that a second one would be counted too; without
    // this, a check for exactly 1 call could pass too early.
    platform::RunLoop::main().runUntilIdle();
  }

  testing_support::TestBackEnd backEnd;
  Router router;

 private:
  AppConfig saved_;
};

TEST_F(RequestWrapperTest, AppointmentListAsksForTheSelectedStudy) {
  selectStudy("12");
  // The stored "12" is expected inside the path itself, as "studyId=12", not as a query item.
  backEnd.reply("GET", "/api/appointment/getAppointmentsAndTasks/studyId=12",
                ScriptedReply(200, testing_support::replyFixture("GetAppointmentList")));
  Outcome outcome;
  std::optional<CalendarDataModel> calendar;

  DataViewModel::fetchAppointmentList(recorder<CalendarDataModel>(outcome, &calendar), router);
  waitFor(outcome);

  EXPECT_EQ(outcome.calls, 1);
  EXPECT_EQ(outcome.kind, Kind::model) << outcome;
  ASSERT_EQ(backEnd.requests().size(), 1u);
  EXPECT_EQ(backEnd.requests()[0].method, "GET");
  EXPECT_EQ(backEnd.requests()[0].headers.value("Authorization"), "Bearer tok-42");
}

TEST_F(RequestWrapperTest, AppointmentListWithoutAUsableStudyReportsItAndSendsNothing) {
  // The four cases are no entry, text that is no number, empty text, and a number of twenty nines,
  // which is beyond even an unsigned 64-bit integer (about 1.8e19).
  const std::optional<platform::PropertyValue> stored[] = {std::nullopt, platform::PropertyValue("abc"),
                                                           platform::PropertyValue(""),
                                                           platform::PropertyValue("99999999999999999999")};
  for (const auto& study : stored) {
    if (study) {
      selectStudy(*study);
    } else {
      platform::UserDefaults::standard().removeObject(SessionKey::studySelected);
    }
    Outcome outcome;
    DataViewModel::fetchAppointmentList(recorder<CalendarDataModel>(outcome), router);
    // Callers may rely on the fetch returning before its callback runs, even when the error is
    // known without asking the back end.
    EXPECT_EQ(outcome.calls, 0) << "the callback comes later, as a reply would";
    waitFor(outcome);
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(outcome.text, reply_texts::noStudySelected);
  }
  // Checked once after the loop, so it covers all four stored values.
  EXPECT_TRUE(backEnd.requests().empty());
}

TEST_F(RequestWrapperTest, SideEffectListSendsThePatientAndTheStoredStudy) {
  // The study comes from the stored selection while the patient is an argument, so different
  // numbers are used to show that the two are not swapped.
  selectStudy("3");
  backEnd.reply("GET", "/api/adverseEventAnswers/getPatientAdverseEvents",
                ScriptedReply(200, testing_support::replyFixture("SideEffectsList")));
  Outcome outcome;
  DataViewModel::fetchSideEffectList(1187, recorder<SideEffectsModel>(outcome), router);
  waitFor(outcome);

  EXPECT_EQ(outcome.kind, Kind::model) << outcome;
  const auto received = backEnd.requests();
  ASSERT_EQ(received.size(), 1u);
  const auto& query = received[0].query;
  EXPECT_EQ(query.find("patientId")->second, "1187");
  EXPECT_EQ(query.find("studyId")->second, "3");
}

TEST_F(RequestWrapperTest, SideEffectListWithoutAStudyReportsIt) {
  Outcome outcome;
  DataViewModel::fetchSideEffectList(1187, recorder<SideEffectsModel>(outcome), router);
  waitFor(outcome);
  EXPECT_EQ(outcome.text, reply_texts::noStudySelected);
  EXPECT_TRUE(backEnd.requests().empty()) << "never another study's events";
}

TEST_F(RequestWrapperTest, TicketAndLabListsSendTheirIdsInTheQuery) {
  backEnd.reply("GET", "/api/suggestionTicket/getAllSuggestionTicket",
                ScriptedReply(200, testing_support::replyFixture("FetchTicketList")));
  // Here data is an object where a list is expected, and the fetch reports that as no data found,
  // not as a wrong format.
  backEnd.reply("GET", "/api/patientLabTests/getPatientLabTests", ScriptedReply(200, R"({"data":{}})"));
  Outcome tickets;
  Outcome labs;
  DataViewModel::fetchTicketList(77, recorder<SupportDataModel>(tickets), router);
  DataViewModel::fetchLabDataList(1187, recorder<LabDataModel>(labs), router);
  // Both requests are under way at once, each with its own outcome, so the waits work whichever
  // reply comes first.
  waitFor(tickets);
  waitFor(labs);

  EXPECT_EQ(tickets.kind, Kind::model) << tickets;
  EXPECT_EQ(labs.text, reply_texts::noDataFound) << "a lab list whose data is not a list";
  auto requests = backEnd.requests();
  ASSERT_EQ(requests.size(), 2u);
  // The requests are told apart by path, not by position, because their order of arrival is not
  // fixed.
  for (const auto& request : requests) {
    if (request.path.ends_with("getAllSuggestionTicket")) {
      EXPECT_EQ(request.query.find("userId")->second, "77");
    } else {
      EXPECT_EQ(request.query.find("patientId")->second, "1187");
    }
  }
}

TEST_F(RequestWrapperTest, TakenMedicationPostsTheGivenStudyAndReadsAnErrorBody) {
  // The 500 reply carries an error envelope, and the caller must get that envelope as a failure
  // rather than a general text about the status.
  backEnd.reply("POST", "/api/medicationAnswers/patientTakenMedicine",
                ScriptedReply(500, R"({"error":{"code":500,"message":"Something went wrong"}})"));
  Outcome outcome;
  // The study is passed in, and nothing is stored as the selected one, so the "5" in the query can
  // only come from the argument.
  DataViewModel::fetchTakenMedication("5", recorder<MedicationDataModel>(outcome), router);
  waitFor(outcome);

  EXPECT_EQ(outcome.kind, Kind::failure) << outcome;
  EXPECT_EQ(outcome.failureCode, 500);
  ASSERT_EQ(backEnd.requests().size(), 1u);
  EXPECT_EQ(backEnd.requests()[0].method, "POST");
  EXPECT_EQ(backEnd.requests()[0].query.find("studyId")->second, "5");
}

TEST_F(RequestWrapperTest, ANetworkFailureReachesTheCallerAsItsText) {
  // This replaces the address set in SetUp with a local port where no server is expected, so the
  // connection itself fails and there is no body to decode. TearDown restores the configuration.
  AppConfig::shared().apiBaseURL = "http://127.0.0.1:1/api/";
  Outcome outcome;
  DataViewModel::fetchLabDataList(1187, recorder<LabDataModel>(outcome), router);
  waitFor(outcome);
  EXPECT_EQ(outcome.calls, 1);
  EXPECT_EQ(outcome.text, "Could not connect to the server.");
}

}  // namespace
}  // namespace app
