// The fetches that send their own request: what each asks the back end for, what its reply
// becomes, and that nothing goes out for another study when none is selected.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/foundation/user_defaults.h"
#include "src/base/session_store.h"
#include "src/network/data_view_model.h"
#include "src/network/records/calendar_data_model.h"
#include "src/network/records/lab_data_model.h"
#include "src/network/records/medication_data_model.h"
#include "src/network/records/side_effects_model.h"
#include "src/network/records/support_data_model.h"
#include "src/network/reply_texts.h"
#include "src/network/router.h"
#include "tests/src/network/back_end_fixture.h"
#include "tests/support/main_loop_wait.h"
#include "tests/support/reply_fixture.h"

namespace app {
namespace {

using testing_support::ScriptedReply;

// What a wrapper's callback brought: the number of list entries, or a text.
struct Heard {
  bool called = false;
  std::optional<std::size_t> entries;
  std::optional<std::string> text;
};

template <typename Model>
ModelCallback<Model> hear(const std::shared_ptr<Heard>& heard, std::function<std::size_t(const Model&)> count) {
  return [heard, count](std::optional<Model> model, std::optional<FailureModel> envelope,
                        std::optional<std::string> text) {
    heard->called = true;
    if (model) heard->entries = count(*model);
    if (envelope) heard->text = envelope->error.message;
    if (text) heard->text = text;
  };
}

struct Case {
  const char* name;
  const char* path;
  std::multimap<std::string, std::string> query;
  // The catalogue case whose reply fixture answers.
  const char* fixture;
  // Sends through a router the wrapper is given, the way the screens' road does.
  std::function<void(const std::shared_ptr<Heard>&)> fetch;
};

class RequestWrappersTest : public BackEndTest {
 protected:
  void SetUp() override {
    BackEndTest::SetUp();
    platform::UserDefaults::standard().set(platform::PropertyValue("12"), SessionKey::studySelected);
  }

  std::shared_ptr<Heard> run(const Case& c) {
    auto heard = std::make_shared<Heard>();
    c.fetch(heard);
    EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return heard->called; })) << c.name;
    return heard;
  }

  const std::vector<Case> cases = {
      {"appointments", "appointment/getAppointmentsAndTasks/studyId=12", {}, "GetAppointmentList",
       [](const std::shared_ptr<Heard>& heard) {
         Router router;
         DataViewModel::fetchAppointmentList(
             hear<CalendarDataModel>(heard, [](const CalendarDataModel& m) { return m.data.size(); }), router);
       }},
      {"tickets", "suggestionTicket/getAllSuggestionTicket", {{"userId", "7"}}, "FetchTicketList",
       [](const std::shared_ptr<Heard>& heard) {
         Router router;
         DataViewModel::fetchTicketList(
             7, hear<SupportDataModel>(heard, [](const SupportDataModel& m) { return m.data.size(); }), router);
       }},
      {"adverse events", "adverseEventAnswers/getPatientAdverseEvents", {{"patientId", "7"}, {"studyId", "12"}},
       "SideEffectsList",
       [](const std::shared_ptr<Heard>& heard) {
         Router router;
         DataViewModel::fetchSideEffectList(
             7, hear<SideEffectsModel>(heard, [](const SideEffectsModel& m) { return m.data ? m.data->size() : 0; }),
             router);
       }},
      {"lab results", "patientLabTests/getPatientLabTests", {{"patientId", "7"}}, "GetLabDataList",
       [](const std::shared_ptr<Heard>& heard) {
         Router router;
         DataViewModel::fetchLabDataList(
             7, hear<LabDataModel>(heard, [](const LabDataModel& m) { return m.data.size(); }), router);
       }},
  };
};

TEST_F(RequestWrappersTest, EachAsksForItsListAndReadsTheReplyAsAList) {
  for (const Case& c : cases) {
    backEnd.reply("GET", std::string("/api/") + c.path, ScriptedReply(200, testing_support::replyFixture(c.fixture)));
    const auto heard = run(c);
    EXPECT_FALSE(heard->text) << c.name << ": " << heard->text.value_or("");
    EXPECT_TRUE(heard->entries) << c.name;
    const auto sent = backEnd.requests().back();
    EXPECT_EQ(sent.method, "GET") << c.name;
    EXPECT_EQ(sent.path, std::string("/api/") + c.path) << c.name;
    EXPECT_EQ(sent.query, c.query) << c.name;

    // A reply that is no list, and the back end's refusal, come back as texts.
    backEnd.reply("GET", std::string("/api/") + c.path, ScriptedReply(200, R"({"data":{"note":"no list"}})"));
    EXPECT_EQ(run(c)->text, reply_texts::noDataFound) << c.name;
    backEnd.reply("GET", std::string("/api/") + c.path, ScriptedReply(401, R"({"error":{"code":401,"message":"Expired"}})"));
    EXPECT_EQ(run(c)->text, "Expired") << c.name;
  }
}

TEST_F(RequestWrappersTest, WithoutASelectedStudyNothingIsAskedForAndTheCallerHearsWhy) {
  platform::UserDefaults::standard().removeObject(SessionKey::studySelected);
  for (const Case& c : cases) {
    if (std::string(c.name) != "appointments" && std::string(c.name) != "adverse events") continue;
    EXPECT_EQ(run(c)->text, reply_texts::noStudySelected) << c.name;
  }
  EXPECT_TRUE(backEnd.requests().empty()) << "never another study's data";
}

TEST_F(RequestWrappersTest, TakenMedicationsAreAskedForTheStudyGiven) {
  backEnd.reply("POST", "/api/medicationAnswers/patientTakenMedicine",
                ScriptedReply(200, testing_support::replyFixture("GetTakenMedication")));
  auto heard = std::make_shared<Heard>();
  Router router;
  DataViewModel::fetchTakenMedication(
      "12", hear<MedicationDataModel>(heard, [](const MedicationDataModel& m) { return m.data.current.size(); }),
      router);
  ASSERT_TRUE(testing_support::waitOnMainLoop([&] { return heard->called; }));
  EXPECT_TRUE(heard->entries) << heard->text.value_or("");
  EXPECT_EQ(backEnd.requests().back().query, (std::multimap<std::string, std::string>{{"studyId", "12"}}));
}

}  // namespace
}  // namespace app
