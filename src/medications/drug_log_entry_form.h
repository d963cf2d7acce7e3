#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/calendar.h"
#include "platform/foundation/date.h"
#include "src/network/http_task.h"
#include "src/network/records/study_drug_log_listing_model.h"

namespace app {

// The dose being recorded: the day and the time it was taken, kept as two full instants in
// milliseconds since 1970 (0 while none is picked). The time always lies on the picked day, so a
// dose of an earlier day can carry any time of that day, and one of today none after now.
class DrugLogEntryForm {
 public:
  explicit DrugLogEntryForm(platform::Calendar calendar = platform::Calendar::current())
      : calendar_(std::move(calendar)) {}

  std::int64_t selectedLongDate() const { return selectedLongDate_; }
  std::int64_t selectedLongTime() const { return selectedLongTime_; }

  // A picked or today's date; a time picked before moves onto that day.
  void setDate(platform::Date date);
  // A picked time of day, stored on the picked day (today while no day is picked).
  void setTime(platform::Date time, platform::Date now);
  // The latest time the time picker offers: now for today, none for an earlier day.
  std::optional<platform::Date> latestTime(platform::Date now) const;
  // The instant the time picker opens on: the stored time, else now moved onto the picked day.
  platform::Date timePickerStart(platform::Date now) const;

  // The first unmet requirement's message, none when the dose can be sent.
  std::optional<std::string> problem(const std::optional<std::string>& comment, platform::Date now) const;
  // The request body; every value a text.
  TextParameters body(const std::string& comment, const std::string& location, std::int64_t drugLogId,
                      const std::string& studyId) const;
  // Whether the drug log's entry `listed` holds the dose a Submit of `sent` (its body) recorded:
  // the same entry, day, time, place and comment.
  static bool isHeldIn(const StudyDrugLogData& listed, const TextParameters& sent);

 private:
  platform::Date onPickedDay(platform::Date time, platform::Date now) const;
  platform::Calendar calendar_;
  std::int64_t selectedLongDate_ = 0;
  std::int64_t selectedLongTime_ = 0;
};

}  // namespace app
