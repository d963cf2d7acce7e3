#include "src/health/zoreda_zov_uzerevov_service.h"

#include <map>

#include "platform/foundation/log.h"
#include "src/health/health_day_bounds.h"
#include "tests/src/health/health_sync_test.h"
#include "tests/support/main_loop_wait.h"

namespace app {
namespace {

using platform::HealthStoreContents;
using testing_support::waitOnMainLoop;

// Records what a manual sync hands over.
class ReceivingDelegate : public HealthKitDataDelegate {
 public:
  void didReceiveHealthData(const std::vector<healthKitDataModel>& records) override { received = records; }
  void healthSyncDidFail(const std::string& message) override { failure = message; }
  std::optional<std::vector<healthKitDataModel>> received;
  std::optional<std::string> failure;
};

class ReaderServiceTest : public HealthSyncTest {
 protected:
  // Starts a daily sync on a service nobody keeps, as the background fetch does, and waits for it.
  void runDailySync() {
    std::make_shared<ZoredaZovUzerevovService>()->syncHealthData(true);
    ASSERT_TRUE(waitOnMainLoop([] { return !ZoredaZovUzerevovService::isSyncRunning(); }));
  }
  // A manual sync of a service kept by the test, with the delegate set.
  std::shared_ptr<ReceivingDelegate> runManualSync() {
    auto receiver = std::make_shared<ReceivingDelegate>();
    service = std::make_shared<ZoredaZovUzerevovService>();
    service->delegate = receiver;
    service->syncHealthData(false);
    EXPECT_TRUE(waitOnMainLoop([&] { return receiver->received || receiver->failure; }));
    return receiver;
  }
  std::shared_ptr<ZoredaZovUzerevovService> service;
};

TEST_F(ReaderServiceTest, FirstDailySyncReadsTheDaysHeldThenUploadsTheThirtyDaysBeforeToday) {
  fillDays(3, 0);
  replyToUploads();
  std::vector<std::string> logged;
  platform::Log::setSink([&](platform::Log::Level, std::string_view line) { logged.emplace_back(line); });
  runDailySync();
  platform::Log::setSink(nullptr);

  const auto requests = backEnd.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method + " " + requests[0].path, "GET /api/appleHealth/getPatientAppleHeathInfo/5307/2");
  EXPECT_EQ(requests[0].headers.value("Authorization"), "Bearer token-1");
  const auto sent = uploads();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].path, "/api/appleHealth/saveAppleHeathAndSleepData");
  EXPECT_EQ(sent[0].headers.value("Authorization"), "Bearer token-1");
  const auto dates = uploadedDates(sent[0]);
  ASSERT_EQ(dates.size(), 30u) << "the thirty days before today, never today";
  EXPECT_EQ(dates.front(), "2024-02-07");
  EXPECT_EQ(dates.back(), "2024-03-07");
  EXPECT_EQ((*sent[0].json)[0]["steps"], "0") << "a day without samples, sent as zero";
  const auto& day = (*sent[0].json)[29];
  EXPECT_EQ(day["steps"], "1001");
  EXPECT_EQ(day["time"], "480:360");
  EXPECT_EQ(day["status"], "InBed:Asleep");
  EXPECT_EQ(day["studyId"], "2");
  EXPECT_EQ(day["userId"], "5307");
  EXPECT_EQ(day.size(), 9u) << "the nine members of a day, and no other: " << day.dump();
  EXPECT_EQ(sent[0].headers.value(healthZoneHeader), "UTC") << "the zone that split the days, beside the body";
  for (const auto& line : logged) {
    EXPECT_EQ(line.find("5307"), std::string::npos) << "the upload body is never logged: " << line;
    EXPECT_EQ(line.find("InBed"), std::string::npos) << line;
  }
}

// A watch that syncs late puts yesterday's walk into the store after yesterday was sent: the next
// day's sync sends that day again, whole.
TEST_F(ReaderServiceTest, ASampleThatReachesTheStoreLateIsSentByTheNextDailySync) {
  HealthStoreContents::shared().steps.push_back({at(-24 + 9), at(-24 + 10), 1000});
  replyToUploads();
  runDailySync();
  HealthStoreContents::shared().steps.push_back({at(-24 + 15), at(-24 + 16), 500});
  clock->advance(24 * hour);
  runDailySync();
  const auto sent = uploads();
  ASSERT_EQ(sent.size(), 2u);
  std::map<std::string, std::string> stepsOf;
  for (const auto& day : *sent[1].json) stepsOf[day.value("date", "")] = day.value("steps", "");
  EXPECT_EQ(stepsOf["2024-03-07"], "1500");
  EXPECT_EQ(stepsOf["2024-03-08"], "0");
}

// A walk ten days old reaches the store after its day was sent: the next daily sync sends it.
TEST_F(ReaderServiceTest, AWalkTenDaysLateIsSentByTheNextDailySync) {
  HealthStoreContents::shared().steps.push_back({at(-24 + 9), at(-24 + 10), 1800});
  replyToUploads();
  runDailySync();
  HealthStoreContents::shared().steps.push_back({at(-10 * 24 + 9), at(-10 * 24 + 10), 200});
  runDailySync();
  const auto sent = uploads();
  ASSERT_EQ(sent.size(), 2u);
  std::int64_t steps = 0;
  for (const auto& day : *sent[1].json) steps += std::stoll(day.value("steps", "0"));
  EXPECT_EQ(steps, 2000);
}

// The days a first phone sent in UTC, from 2024-02-07: on a phone in Tokyo, where a walk at 23:30
// UTC on that day falls on the next, the daily sync sends every such day again, split here, so
// the first day holds the walk no more. A day listed without its zone (a back end that does not
// keep one), or in a zone this phone does not know, leaves the window as this zone splits it.
TEST_F(ReaderServiceTest, TheDaysHeldThatThisZoneSplitsOtherwiseAreSentAgain) {
  HealthStoreContents::shared().steps.push_back({at(-30 * 24 + 23.5), at(-30 * 24 + 23.75), 100});
  HealthStoreContents::shared().steps.push_back({at(9), at(10), 1000});
  replyToUploads();
  clock->advance(2 * 24 * hour);
  moveThePhoneTo("Asia/Tokyo");
  const platform::Calendar utc(platform::TimeZone::gmt(), platform::Locale("en_US_POSIX"));
  const auto heldSince = [&utc](const char* first, const nlohmann::json& zone) {
    auto days = nlohmann::json::array();
    for (int back = 60; back >= 0; --back) {
      const auto date = healthDayText(utc, at(-24.0 * back));
      if (date < first) continue;
      auto day = nlohmann::json{{"date", date}};
      if (!zone.is_null()) day["timezone"] = zone;
      days.push_back(day);
    }
    return days;
  };
  struct Row {
    const char* name;
    nlohmann::json held;
    const char* firstSent;
  };
  const Row rows[] = {
      {"split here already: thirty days", heldSince("2024-02-07", "Asia/Tokyo"), "2024-02-09"},
      {"split in UTC", heldSince("2024-02-07", "UTC"), "2024-02-07"},
      {"a zone that splits alike", heldSince("2024-02-07", "Japan"), "2024-02-09"},
      {"kept without its zone", heldSince("2024-01-20", nullptr), "2024-02-09"},
      {"a zone this phone does not know", heldSince("2024-01-20", "Mars/Olympus"), "2024-02-09"},
  };
  for (const Row& row : rows) {
    holdDays(row.held);
    runDailySync();
    const auto sent = uploads().back();
    std::map<std::string, std::string> stepsOf;
    for (const auto& day : *sent.json) stepsOf[day.value("date", "")] = day.value("steps", "");
    EXPECT_EQ(uploadedDates(sent).front(), row.firstSent) << row.name;
    EXPECT_EQ(uploadedDates(sent).back(), "2024-03-09") << row.name;
    if (uploadedDates(sent).front() == std::string("2024-02-07")) {
      EXPECT_EQ(stepsOf["2024-02-07"], "0") << row.name;
      EXPECT_EQ(stepsOf["2024-02-08"], "100") << row.name;
    }
  }
}

// The days held only widen the window: a back end that cannot list them, or lists them in words
// the phone does not read, still gets the window as this zone splits it, from either sync.
TEST_F(ReaderServiceTest, ASyncThatCannotReadTheDaysHeldSendsThisZonesWindow) {
  fillDays(2, 0);
  replyToUploads();
  const testing_support::ScriptedReply rows[] = {
      testing_support::ScriptedReply(404, R"({"error":{"code":404,"message":"Not found"}})"),
      testing_support::ScriptedReply(503, R"({"error":{"code":503,"message":"Back soon."}})"),
      testing_support::ScriptedReply(200, R"({"data":{"date":"2024-03-01"}})"),
      testing_support::ScriptedReply(200, "{}").closedWithoutReply(),
  };
  for (const auto& reply : rows) {
    const auto before = uploads().size();
    backEnd.reply("GET", heldDaysPath, reply);
    runDailySync();
    ASSERT_EQ(uploads().size(), before + 1);
    EXPECT_EQ(uploadedDates(uploads().back()).front(), "2024-02-07");
    EXPECT_EQ(uploadedDates(uploads().back()).back(), "2024-03-07");
    const auto receiver = runManualSync();
    EXPECT_TRUE(receiver->received);
    EXPECT_EQ(receiver->failure, std::nullopt);
  }
  EXPECT_FALSE(ZoredaZovUzerevovService::isSyncRunning());
}

// A store never asked answers with nothing; confirming that upload would skip the day for good.
TEST_F(ReaderServiceTest, ADailySyncReadsOnlyWhatTheStoreMayAnswer) {
  fillDays(1, 0);
  replyToUploads();
  HealthStoreContents::shared().accessAsked = false;
  runDailySync();
  ASSERT_EQ(uploads().size(), 1u);
  EXPECT_EQ(uploads()[0].json->back()["steps"], "1001") << "the store was asked before it was read";

  HealthStoreContents::shared().answer = HealthStoreContents::Answer::withError;
  runDailySync();
  EXPECT_EQ(uploads().size(), 1u) << "a store that answers with an error sends nothing";

  // A store that withholds access answers every query with nothing: no day is wiped or confirmed.
  HealthStoreContents::shared().answer = HealthStoreContents::Answer::normally;
  HealthStoreContents::shared().grantsAccess = false;
  runDailySync();
  EXPECT_EQ(uploads().size(), 1u) << "a window without a sample sends nothing";
}

TEST_F(ReaderServiceTest, OnlyOneSyncRunsAtATime) {
  fillDays(1, 0);
  backEnd.reply("POST", healthUploadPath, testing_support::ScriptedReply(200, confirmedReply).delayedBy(0.3));
  std::make_shared<ZoredaZovUzerevovService>()->syncHealthData(true);
  std::make_shared<ZoredaZovUzerevovService>()->syncHealthData(true);
  auto receiver = runManualSync();
  EXPECT_EQ(receiver->failure, ZoredaZovUzerevovService::busyText);
  ASSERT_TRUE(waitOnMainLoop([] { return !ZoredaZovUzerevovService::isSyncRunning(); }));
  EXPECT_EQ(uploads().size(), 1u);
}

TEST_F(ReaderServiceTest, ManualSyncHandsOverThirtyDaysTodayAndTomorrow) {
  fillDays(40, 0);
  HealthStoreContents::shared().sleep.push_back({at(-5), at(9), "In Bed"});  // overlaps last night's
  HealthStoreContents::shared().steps.push_back({at(-1), at(1), 200});       // across midnight
  auto receiver = runManualSync();
  ASSERT_TRUE(receiver->received);
  const auto& records = *receiver->received;
  ASSERT_EQ(records.size(), 32u) << "thirty days, today, and tomorrow for a night begun this evening";
  EXPECT_EQ(records.front().date, "2024-02-07");
  const auto& today = records[30];
  EXPECT_EQ(today.date, "2024-03-08");
  EXPECT_EQ(today.time, 14 * 60) << "overlapping nights are merged";
  EXPECT_DOUBLE_EQ(*today.stepsCount, 1100);
  EXPECT_DOUBLE_EQ(*records[29].stepsCount, 1101);
  healthKitDataModel tomorrow;
  tomorrow.date = "2024-03-09";
  EXPECT_EQ(records.back(), tomorrow) << "a day without samples, sent as zero";
  EXPECT_TRUE(uploads().empty()) << "a manual sync leaves the upload to the data tab";
}

TEST_F(ReaderServiceTest, ManualSyncThatCannotReadTellsTheParticipant) {
  HealthStoreContents::shared().answer = HealthStoreContents::Answer::withError;
  EXPECT_EQ(runManualSync()->failure, ZoredaZovUzerevovService::readFailedText);

  HealthStoreContents::shared().answer = HealthStoreContents::Answer::never;
  auto receiver = std::make_shared<ReceivingDelegate>();
  service->delegate = receiver;
  service->syncHealthData(false);
  platform::RunLoop::main().runFor(0.05);
  EXPECT_FALSE(receiver->failure);
  // The limit counts from the store's first query, once the days held have been read.
  ASSERT_TRUE(waitOnMainLoop([&] {
    clock->advance(ZoredaZovUzerevovService::queryTimeLimit);
    return receiver->failure.has_value();
  }));
  EXPECT_EQ(receiver->failure, ZoredaZovUzerevovService::readFailedText);
  EXPECT_FALSE(ZoredaZovUzerevovService::isSyncRunning());

  HealthStoreContents::shared().available = false;
  EXPECT_EQ(runManualSync()->failure, ZoredaZovUzerevovService::notAvailableText);
}

}  // namespace
}  // namespace app
