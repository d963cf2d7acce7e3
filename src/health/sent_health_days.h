#pragma once

#include <optional>
#include <string>
#include <vector>

#include "src/health/health_kit_data_model.h"

namespace app {

// What this phone has sent of one participant's health data: the first day it ever sent
// ("yyyy-MM-dd") and the time zone whose days it sent last. The back end keeps a day by its date
// alone, so every day it holds from this phone, from the first on, is split as that zone splits
// them; a sync in another zone sends them all again (`HealthSyncWindow`).
struct SentHealthDays {
  std::string userId;
  std::string firstDay;
  std::string zone;

  // What the phone keeps for the participant; none before their first confirmed upload.
  static std::optional<SentHealthDays> kept(const std::string& userId);
  // The signed-in participant and the first day of `records`, split in the phone's zone now;
  // none without a participant or records.
  static std::optional<SentHealthDays> ofUpload(const std::vector<healthKitDataModel>& records);

  // Kept once the back end confirmed the upload: its zone, and the earlier first day within one
  // zone. An upload in another zone sent every day again from its own first day.
  void keep() const;
};

}  // namespace app
