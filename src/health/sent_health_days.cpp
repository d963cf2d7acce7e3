/*
 * Keeps two stored values per participant, the first day sent and the zone it was split in, and
 * treats them as one record: if either is missing, there is none.
 */
#include "src/health/sent_health_days.h"

#include "platform/foundation/time_zone.h"
#include "src/base/session_store.h"

namespace app {

std::optional<SentHealthDays> SentHealthDays::kept(const std::string& userId) {
  auto firstDay = Stored::healthFirstSentDay(userId).value();
  auto zone = Stored::healthSentZone(userId).value();
  if (!firstDay || !zone) return std::nullopt;
  return SentHealthDays{userId, std::move(*firstDay), std::move(*zone)};
}

std::optional<SentHealthDays> SentHealthDays::ofUpload(const std::vector<healthKitDataModel>& records) {
  auto userId = Stored::userId.value();
  // The first record's date stands for the earliest day, so the records must come in day order.
  if (!userId || records.empty() || !records.front().date) return std::nullopt;
  return SentHealthDays{std::move(*userId), *records.front().date, platform::TimeZone::current().identifier()};
}

void SentHealthDays::keep() const {
  // With 2024-03-05 kept, an upload from 2024-03-01 in the same zone moves the first day back; one
  // from 2024-03-09 changes nothing.
  const auto before = kept(userId);
  // "yyyy-MM-dd" texts sort as their days do.
  if (before && before->zone == zone && before->firstDay <= firstDay) return;
  Stored::healthFirstSentDay(userId).set(firstDay);
  Stored::healthSentZone(userId).set(zone);
}

}  // namespace app
