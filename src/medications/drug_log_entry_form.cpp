#include "src/medications/drug_log_entry_form.h"

#include "src/base/date_helpers.h"
#include "src/base/milliseconds.h"

namespace app {

platform::Date DrugLogEntryForm::onPickedDay(platform::Date time, platform::Date now) const {
  const platform::Date day = selectedLongDate_ != 0 ? dateOfMilliseconds(selectedLongDate_) : now;
  const double timeOfDay = time.timeIntervalSince(calendar_.startOfDay(time));
  return calendar_.startOfDay(day).addingTimeInterval(timeOfDay);
}

void DrugLogEntryForm::setDate(platform::Date date) {
  selectedLongDate_ = epochMilliseconds(date);
  if (selectedLongTime_ != 0) {
    selectedLongTime_ = epochMilliseconds(onPickedDay(dateOfMilliseconds(selectedLongTime_), date));
  }
}

void DrugLogEntryForm::setTime(platform::Date time, platform::Date now) {
  selectedLongTime_ = epochMilliseconds(onPickedDay(time, now));
}

std::optional<platform::Date> DrugLogEntryForm::latestTime(platform::Date now) const {
  if (selectedLongDate_ != 0 && !calendar_.isDate(dateOfMilliseconds(selectedLongDate_), now)) return std::nullopt;
  return now;
}

platform::Date DrugLogEntryForm::timePickerStart(platform::Date now) const {
  if (selectedLongTime_ != 0) return dateOfMilliseconds(selectedLongTime_);
  return onPickedDay(now, now);
}

std::optional<std::string> DrugLogEntryForm::problem(const std::optional<std::string>& comment,
                                                     platform::Date now) const {
  if (selectedLongDate_ == 0) return "Please select a date";
  // A time after now cannot have been taken yet; it is picked again.
  if (selectedLongTime_ == 0 || selectedLongTime_ > epochMilliseconds(now)) return "Please select the time";
  if (!comment || comment->empty()) return "Please enter the comment";
  return std::nullopt;
}

TextParameters DrugLogEntryForm::body(const std::string& comment, const std::string& location,
                                      std::int64_t drugLogId, const std::string& studyId) const {
  return {{"comments", comment},
          {"drugLogId", std::to_string(drugLogId)},
          {"initiatedDate", std::to_string(selectedLongDate_)},
          {"initiatedTime", std::to_string(selectedLongTime_)},
          {"location", location},
          {"studyId", studyId}};
}

bool DrugLogEntryForm::isHeldIn(const StudyDrugLogData& listed, const TextParameters& sent) {
  const auto number = [](const std::optional<std::int64_t>& value) { return value ? std::to_string(*value) : ""; };
  return number(listed.drugLogId) == sent.at("drugLogId") && number(listed.initiatedDate) == sent.at("initiatedDate") &&
         number(listed.initiatedTime) == sent.at("initiatedTime") && listed.comments == sent.at("comments") &&
         listed.location.value_or("") == sent.at("location");
}

}  // namespace app
