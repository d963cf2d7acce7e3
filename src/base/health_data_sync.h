#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace app {

// The health-data reader and uploader, as the background fetch starts it. The health subsystem
// registers how to make one; until it does, nothing is started.
class HealthDataSync {
 public:
  virtual ~HealthDataSync() = default;
  // Reads which days the back end holds, then the samples of the days to send (the thirty before
  // today for dailySync, with today and tomorrow otherwise, and every day held that the phone's
  // zone splits otherwise) and uploads them; the work goes on through the sync's own callbacks.
  virtual void syncHealthData(bool dailySync) = 0;
  // Asks the health store for leave to read what the sync reads and write its write list, where
  // the device offers health data; the answer is the granted flag and an error text. Without a
  // health store nothing is asked and nothing answers.
  virtual void requestAuthorization(std::function<void(bool granted, std::optional<std::string> error)>) {}
};

using HealthDataSyncFactory = std::function<std::shared_ptr<HealthDataSync>()>;

void setHealthDataSyncFactory(HealthDataSyncFactory factory);
// A new sync, or none (logged) when no health subsystem is registered.
std::shared_ptr<HealthDataSync> makeHealthDataSync();

}  // namespace app
