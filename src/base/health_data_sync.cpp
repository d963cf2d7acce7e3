#include "src/base/health_data_sync.h"

#include "platform/foundation/log.h"

namespace app {

namespace {
HealthDataSyncFactory& registered() {
  static HealthDataSyncFactory factory;
  return factory;
}
}  // namespace

void setHealthDataSyncFactory(HealthDataSyncFactory factory) { registered() = std::move(factory); }

std::shared_ptr<HealthDataSync> makeHealthDataSync() {
  auto sync = registered() ? registered()() : nullptr;
  if (!sync) platform::Log::warning("No health-data sync is registered");
  return sync;
}

}  // namespace app
