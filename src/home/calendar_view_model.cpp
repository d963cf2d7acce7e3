#include "src/home/calendar_view_model.h"

#include <algorithm>
#include <cctype>

#include "src/base/date_helpers.h"
#include "src/components/calendar_cells.h"
#include "src/home/home_view_model.h"
#include "src/base/reply_dates.h"
#include "src/base/selected_date.h"
#include "src/components/tasks_table_view_cell.h"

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

void CalendarViewModel::formatItemTime(const std::string& startDate) {
  const auto start = readReplyDate(startDate);
  time = start ? dateToString(*start, "hh:mm a") : "";
  std::transform(time.begin(), time.end(), time.begin(), [](unsigned char c) { return std::tolower(c); });
}

int CalendarViewModel::numberOfRowsInSection(platform::UITableView&, int) {
  return static_cast<int>(eventForDays.size());
}

std::shared_ptr<platform::UITableViewCell> CalendarViewModel::cellForRowAt(platform::UITableView& table,
                                                                           platform::IndexPath indexPath) {
  if (indexPath.row < 0 || indexPath.row >= static_cast<int>(eventForDays.size())) return nullptr;
  const CalendarModel& item = eventForDays[static_cast<std::size_t>(indexPath.row)];
  formatItemTime(item.startDate.value_or(""));
  if (isTask(item)) {
    auto cell = table.dequeueReusableCell<EventTasksTableViewCell>(EventTasksTableViewCell::reuseIdentifier, indexPath);
    if (!cell) return cell;
    const auto kind = pendingRowKind(item.taskStatus);
    // A state outside the three shows the title alone rather than what the reused cell held.
    TaskList task;
    task.taskName = item.title;
    task.taskPercentage = item.taskPercentage;
    cell->fill(task, kind.value_or(TaskRowKind::upcoming), "");
    if (!kind) {
      cell->taskProgressLbl->setText("");
      cell->yetToStartLbl->setHidden(true);
    }
    cell->timeLbl->setText(kind ? time : "");
    return cell;
  }
  auto cell = table.dequeueReusableCell<EventCell>(EventCell::reuseIdentifier, indexPath);
  if (!cell) return cell;
  cell->eventLabel->setText(item.title);
  cell->timeLbl->setText(time);
  return cell;
}

void CalendarViewModel::didSelectRowAt(platform::UITableView&, platform::IndexPath indexPath) {
  if (indexPath.row < 0 || indexPath.row >= static_cast<int>(eventForDays.size())) return;
  const CalendarModel& item = eventForDays[static_cast<std::size_t>(indexPath.row)];
  if (isTask(item)) {
    if (opensAsSurvey(item)) reloadScreen(idText(item), item.title, item);
    return;
  }
  reloadScreen(idText(item), item.title.value_or(""), item);
}

}  // namespace app
