#include "src/home/calendar_view_model.h"

#include <algorithm>
#include <cctype>

#include "src/base/date_helpers.h"
#include "src/home/home_view_model.h"
#include "src/base/reply_dates.h"
#include "src/base/selected_date.h"

namespace app {

namespace {

bool isTask(const CalendarModel& item) { return item.type == TypeEnum::task; }

std::string idText(const CalendarModel& item) { return std::to_string(item.id.value_or(0)); }

bool opensAsSurvey(const CalendarModel& item) {
  return item.taskStatus == "current" &&
         (item.title == "Eczema Severity Survey" || item.title == "Itch Survey" ||
          item.title == "Dermatology Life Quality Survey");
}

}  // namespace

void CalendarViewModel::handleCalendarListResponse(const std::optional<CalendarDataModel>& reply,
                                                   const std::optional<FailureModel>& failure,
                                                   const std::optional<std::string>& errorText,
                                                   const Completion& completion) {
  if (failure) return completion(failure->error.message, std::nullopt);
  if (errorText) return completion(*errorText, std::nullopt);
  calendarListData.clear();
  if (!reply) return completion(noReplyText, std::nullopt);
  calendarListData = reply->data;
  completion(std::nullopt, reply->data);
}

std::vector<CalendarModel> CalendarViewModel::eventsForSelectedDay() {
  const std::string day = dateToString(selectedDate(), "yyyy-MM-dd");
  eventForDays.clear();
  for (const CalendarModel& item : calendarListData) {
    const auto start = readReplyDate(item.startDate.value_or(""));
    if (start && dateToString(*start, "yyyy-MM-dd") == day) eventForDays.push_back(item);
  }
  return eventForDays;
}

std::string CalendarViewModel::itemTime(const std::string& startDate) {
  const auto start = readReplyDate(startDate);
  std::string time = start ? dateToString(*start, "hh:mm a") : "";
  std::transform(time.begin(), time.end(), time.begin(), [](unsigned char c) { return std::tolower(c); });
  return time;
}

int CalendarViewModel::rowCount() const { return static_cast<int>(eventForDays.size()); }

const CalendarModel* CalendarViewModel::itemAt(int row) const {
  if (row < 0 || row >= static_cast<int>(eventForDays.size())) return nullptr;
  return &eventForDays[static_cast<std::size_t>(row)];
}

void CalendarViewModel::selectRow(int row) {
  const CalendarModel* item = itemAt(row);
  if (!item) return;
  if (isTask(*item)) {
    if (opensAsSurvey(*item)) reloadScreen(idText(*item), item->title, *item);
    return;
  }
  reloadScreen(idText(*item), item->title.value_or(""), *item);
}

}  // namespace app
