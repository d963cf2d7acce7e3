#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/foundation/device.h"
#include "platform/foundation/log.h"
#include "platform/foundation/user_defaults.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/storyboard.h"
#include "src/base/palette.h"
#include "src/base/session_store.h"
#include "tests/src/app/screen_test.h"
#include "tests/support/main_loop_wait.h"

namespace app {

// One choice of a scripted step.
struct ScriptedChoice {
  std::int64_t id;
  std::string text;
  bool freeText = false;
};

// A medical-history or medication step as the back end writes it; `stored` holds the stored
// answer's members ("answerChoice", "answerDescription", "choiceDescription").
struct ScriptedStep {
  std::int64_t id = 12;
  std::string type = "RADIO";
  std::string question = "Do you have asthma?";
  std::vector<ScriptedChoice> choices = {{1, "Yes"}, {2, "No"}};
  std::int64_t index = 2;
  std::int64_t total = 40;
  bool last = false;
  std::string message;
  std::string information;
  nlohmann::json stored;

  // `medication` writes the medication format: its question and answer members are named apart.
  std::string json(bool medication = false) const {
    nlohmann::json list = nlohmann::json::array();
    for (const ScriptedChoice& c : choices) {
      nlohmann::json choice = {{"id", c.id}, {"choice", c.text}, {"questionId", id}};
      if (!medication) choice["freeText"] = c.freeText;
      list.push_back(choice);
    }
    nlohmann::json data = {{medication ? "medicationQuestions" : "medicalHistoryQuestions",
                            {{"id", id}, {"description", question}, {"questionType", type}, {"indexValue", index}}},
                           {"choices", list},
                           {"isLastQuestion", last},
                           {"message", message},
                           {"information", information},
                           {"totalQuestions", total}};
    if (!stored.is_null()) data[medication ? "medicationAnswers" : "medicalHistoryAnswers"] = stored;
    return nlohmann::json{{"data", data}}.dump();
  }
};

// The questionnaire screens over a root screen in the key window: a participant of study "3"
// with a profile, a device in US English on UTC, and a test back end answering the steps.
class QuestionnaireScreenTest : public ScreenTest {
 protected:
  static constexpr const char* kHistoryPath = "qir/medicalHistory/answers/saveAnswers";
  static constexpr const char* kMedicationPath = "qir/medication/save";
  static constexpr const char* kNewMedicationPath = "qir/savePrescriptionAndOtcMedication";
  // The participant's medicines, read before and after a medication type's last step.
  static constexpr const char* kMedicinesPath = "medicationAnswers/patientTakenMedicine";
  static constexpr const char* kNoMedicines = R"({"data": {"current": [], "archived": []}})";
  static constexpr const char* kFlareMedicationPath = "flareTask/save-flare-medication";

  void SetUp() override {
    ScreenTest::SetUp();
    platform::Device::set({.localeIdentifier = "en_US", .timeZoneIdentifier = "UTC"});
    registerDouble("Main", "NotificationsViewController");
    auto& defaults = platform::UserDefaults::standard();
    defaults.set(std::string("3"), SessionKey::studySelected);
    defaults.set(std::string("Ada Lovelace"), SessionKey::userName);
    defaults.set(std::string("ada@example.org"), SessionKey::emailID);
    defaults.set(std::string("5551234"), SessionKey::phone);
    // Debug lines too, so a test sees that no answer reaches any log line.
    platform::Log::setMinimumLevel(platform::Log::Level::debug);
  }
  void TearDown() override {
    platform::Log::setMinimumLevel(platform::Log::Level::info);
    ScreenTest::TearDown();
  }

  // Each case of a table as a participant of its own: a step one case leaves in doubt stays kept for
  // its participant, and the next opening of the questionnaire would take it over and read first.
  static void asParticipant(std::int64_t participant) {
    platform::UserDefaults::standard().set(participant, SessionKey::userId);
  }
  void answer(const char* path, const std::string& body, int status = 200) {
    backEnd.reply("POST", path, testing_support::ScriptedReply(status, body));
  }
  // Request n on `path` is answered with reply n; the last answers every later one.
  void answerInTurn(const char* path, const std::vector<std::string>& replies) {
    std::vector<testing_support::ScriptedReply> scripted;
    for (const auto& reply : replies) scripted.emplace_back(200, reply);
    backEnd.replyInTurn("POST", path, std::move(scripted));
  }

  // A visit to the bell and back: Next as it was, `enabled` or not, and drawn as it behaves, cyan
  // when it can be tapped and grey when not.
  void expectNextKeptAcrossTheBell(const platform::UIButton& next, bool enabled) {
    ASSERT_EQ(next.isEnabled(), enabled);
    tap("#notificationBtn");
    ASSERT_EQ(topScreen(), "NotificationsViewController");
    navigation->popViewController(false);
    settle();
    EXPECT_EQ(next.isEnabled(), enabled) << "the shown answer can still be sent, or none is given";
    EXPECT_EQ(next.backgroundColor(), enabled ? appCyan() : appLightGray()) << "drawn as it behaves: " << enabled;
  }

  // Pushes the scene over a root screen after `prepare`, without waiting for its first reply.
  template <class Screen>
  std::shared_ptr<Screen> push(const std::string& storyboard, const std::string& identifier,
                               const std::function<void(Screen&)>& prepare = {}) {
    auto root = std::make_shared<SceneDouble>("Root");
    navigation = platform::UINavigationController::withRoot(root);
    // The app's navigation stacks hide the bar: each screen draws its own header.
    navigation->setNavigationBarHidden(true, false);
    show(navigation);
    settle();
    auto screen = platform::UIStoryboard::named(storyboard)->instantiateViewController<Screen>(identifier);
    if (prepare) prepare(*screen);
    navigation->pushViewController(screen, false);
    settle();
    return screen;
  }
  // As `push`, and waits for the first reply.
  template <class Screen>
  std::shared_ptr<Screen> open(const std::string& storyboard, const std::string& identifier,
                               const std::function<void(Screen&)>& prepare = {}) {
    auto screen = push<Screen>(storyboard, identifier, prepare);
    awaitRequests(1);
    return screen;
  }

  // Waits until `count` requests have come and their replies are handled.
  void awaitRequests(std::size_t count) {
    EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return backEnd.requests().size() >= count; }))
        << "expected " << count << " requests";
    EXPECT_TRUE(testing_support::awaitRepliesHandled()) << "a reply was not handled";
  }

  // How often the participant's medicines were read.
  std::size_t listReads() const {
    std::size_t reads = 0;
    for (const auto& request : backEnd.requests()) reads += request.path == std::string("/api/") + kMedicinesPath;
    return reads;
  }
  std::vector<nlohmann::json> stepBodies(const char* path) const {
    std::vector<nlohmann::json> bodies;
    for (const auto& request : backEnd.requests()) {
      if (request.path == std::string("/api/") + path && request.json) bodies.push_back(*request.json);
    }
    return bodies;
  }

  void tap(const std::string& query) {
    const auto status = driver.tap(query);
    ASSERT_TRUE(status) << query << ": " << status.error();
    settle();
  }
  // Taps and waits for the step the tap sends.
  void tapAndAwait(const std::string& query) {
    const std::size_t before = backEnd.requests().size();
    tap(query);
    awaitRequests(before + 1);
  }
  void type(const std::string& field, const std::string& text) {
    const auto status = driver.type(field, text);
    ASSERT_TRUE(status) << field << ": " << status.error();
    settle();
  }
};

}  // namespace app
