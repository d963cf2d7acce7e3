#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/foundation/clock.h"
#include "platform/foundation/device.h"
#include "platform/foundation/user_defaults.h"
#include "platform/health/health_store.h"
#include "src/base/session_store.h"
#include "src/health/health_upload_request.h"
#include "tests/support/app_back_end.h"
#include "tests/support/app_test.h"

namespace app {

// A signed-in participant on a phone in UTC, at 10:00 on 2024-03-08 by the test clock, with a
// health store that holds whatever the test puts in it, over a base fixture whose `backEnd`
// takes the uploads and holds no day of health data until the test says it does.
template <class Base>
class HealthFixture : public Base {
 protected:
  static constexpr double march8 = 1709856000;  // 2024-03-08 00:00 UTC
  static constexpr double hour = 3600;
  // The participant's health days as the back end lists them, read for the days it holds.
  static constexpr const char* heldDaysPath = "appleHealth/getPatientAppleHeathInfo/5307/2";
  static constexpr const char* confirmedReply = R"({"data":{"isSuccess":true,"responseMessage":"saved"}})";

  void SetUp() override {
    Base::SetUp();
    platform::Device device = platform::Device::current();
    device.timeZoneIdentifier = "UTC";
    device.localeIdentifier = "en_US";
    platform::Device::set(device);
    clock = &this->useTestClock(at(10));
    platform::HealthStoreContents::shared().reset();
    platform::HealthStoreContents::shared().accessAsked = true;
    auto& defaults = platform::UserDefaults::standard();
    defaults.set(std::int64_t{5307}, SessionKey::userId);
    defaults.set("2", SessionKey::studySelected);
    SessionStore::setAccessToken("token-1");
    holdDays(nlohmann::json::array());
  }
  void TearDown() override {
    platform::HealthStoreContents::shared().reset();
    Base::TearDown();
  }

  static platform::Date at(double hoursFromMarch8) { return platform::Date(march8 + hoursFromMarch8 * hour); }
  // A night in bed and asleep, and a walk, on each of the days back from 2024-03-08 (day 0).
  static void fillDays(int firstDayBack, int lastDayBack) {
    auto& contents = platform::HealthStoreContents::shared();
    for (int back = firstDayBack; back >= lastDayBack; --back) {
      const double day = -24.0 * back;
      contents.sleep.push_back({at(day - 1), at(day + 7), "In Bed"});
      contents.sleep.push_back({at(day), at(day + 6), "Asleep"});
      contents.steps.push_back({at(day + 9), at(day + 10), 1000.0 + back});
    }
  }
  void replyToUploads(const std::string& body = confirmedReply, int status = 200) {
    this->backEnd.reply("POST", healthUploadPath, testing_support::ScriptedReply(status, body));
  }
  // The days the back end answers that it holds: {"date"} objects, with the "timezone" our server
  // adds where the test gives one.
  void holdDays(const nlohmann::json& days) {
    this->backEnd.reply("GET", heldDaysPath, testing_support::ScriptedReply(200, nlohmann::json{{"data", days}}.dump()));
  }
  std::vector<testing_support::ReceivedRequest> uploads() const {
    std::vector<testing_support::ReceivedRequest> sent;
    for (auto& request : this->backEnd.requests()) {
      if (request.path == std::string("/api/") + healthUploadPath) sent.push_back(std::move(request));
    }
    return sent;
  }
  static std::vector<std::string> uploadedDates(const testing_support::ReceivedRequest& upload) {
    std::vector<std::string> dates;
    for (const auto& day : *upload.json) dates.push_back(day.value("date", "(none)"));
    return dates;
  }
  static void moveThePhoneTo(const char* zone) {
    platform::Device device = platform::Device::current();
    device.timeZoneIdentifier = zone;
    platform::Device::set(device);
  }

  platform::TestClock* clock = nullptr;
};

class BackEndTest : public testing_support::AppTest {
 protected:
  testing_support::AppBackEnd backEnd;
};

using HealthSyncTest = HealthFixture<BackEndTest>;

}  // namespace app
