#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/date.h"
#include "platform/health/health_store.h"
#include "src/base/health_data_sync.h"
#include "src/health/health_day_aggregator.h"
#include "src/health/health_kit_data_model.h"
#include "src/network/records/health_days_held_model.h"
#include "src/network/reply_callbacks.h"
#include "src/network/idempotency_key.h"

namespace app {

// Receives the records of a manual sync, on the main queue.
class HealthKitDataDelegate {
 public:
  virtual ~HealthKitDataDelegate() = default;
  virtual void didReceiveHealthData(const std::vector<healthKitDataModel>& records) = 0;
  // The manual sync ended without records; `message` is for the participant.
  virtual void healthSyncDidFail(const std::string& message) = 0;
};

// Reads the participant's health days the back end lists, then sleep, steps and activity summaries
// from the health store, and sums them per local day over a `HealthSyncWindow`. The daily sync
// uploads the thirty days before today (not today); the manual sync hands the same days, today
// and tomorrow (a night begun this evening) to the delegate. Where the list names the zone that
// split a day (our server does), either reaches back to every such day this zone splits
// otherwise, whichever phone sent it; a list without zones, or none, leaves the window as is.
// Every day of a window goes, one without samples as zero.
// Only one sync runs at a time in the app. A running sync keeps the service alive through its
// pending work, so a starter may let go of it at once.
class ZoredaZovUzerevovService final : public HealthDataSync,
                                       public std::enable_shared_from_this<ZoredaZovUzerevovService> {
 public:
  // How long a sync waits for the health store before it gives up.
  static constexpr platform::TimeInterval queryTimeLimit = 60;
  static constexpr const char* notAvailableText = "Health data is not available on this device.";
  static constexpr const char* readFailedText = "Your health data could not be read. Please try again.";
  static constexpr const char* busyText = "Your health data is being synced already. Please try again shortly.";

  ZoredaZovUzerevovService();

  void syncHealthData(bool dailySync) override;
  // Asks read access to steps, sleep and activity summaries; answers on the main queue.
  void requestAuthorization(std::function<void(bool granted, std::optional<std::string> error)> completion) override;
  // The same, with a refusal only logged.
  void requestHealthAuthorization();

  bool isAPICalledHK = false;
  // The health-store types whose writing is asked for with the reading: none, the app only reads.
  const std::vector<std::string> typesToWrite;
  std::vector<healthKitDataModel> healthDataArr;
  std::weak_ptr<HealthKitDataDelegate> delegate;
  bool dailySync = false;

  // Whether a sync of any service is running now.
  static bool isSyncRunning();
  // The time zone whose days `healthDataArr` holds, as the upload names it.
  const std::string& recordsZone() const { return recordsZone_; }

 private:
  // Names the upload being sent until a reply confirms it.
  SubmissionKey upload_;
  void readHeldDays();
  // Reads the store over the window the days held call for.
  void readStore(const std::vector<HealthDayHeld>& held);
  void querySleep();
  void queryStepUnits();
  void querySteps(const std::string& unit);
  void queryActivitySummaries();
  void finishReading();
  // Ends the running chain: tells the delegate of a manual sync, logs for a daily one.
  void fail(const std::string& logLine, const std::string& participantText);
  // Tells the delegate of a manual sync, on a later turn of the main queue.
  void tellParticipant(const std::string& participantText);
  void endChain();
  void uploadHealthData();
  void handleUploadReply(const ReplyBody& body, const ReplyResponse& response);
  // Runs `work` with the service on the main queue, unless the chain has ended meanwhile.
  template <class Work>
  void onMain(std::uint64_t chain, Work work);

  std::optional<platform::HKHealthStore> reporter;
  platform::HKHealthStore healthStore;
  std::optional<HealthDayAggregator> days_;
  std::string recordsZone_;
  std::uint64_t chain_ = 0;
  bool chainRunning_ = false;
};

// Registers the service as the shell's health-data sync.
void registerHealthDataSync();

}  // namespace app
