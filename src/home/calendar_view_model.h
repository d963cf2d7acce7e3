#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/network/records/calendar_data_model.h"
#include "src/network/records/failure_model.h"

namespace app {

// The calendar's day list: the whole last reply, the items of the selected day, their rows and
// what a tapped row opens. The rows are drawn by `CalendarRows`.
class CalendarViewModel {
 public:
  std::function<void(const std::optional<std::string>& idText, const std::optional<std::string>& title,
                     const std::optional<CalendarModel>& item)>
      reloadScreen = [](const auto&, const auto&, const auto&) {};
  std::vector<CalendarModel> calendarListData;
  std::vector<CalendarModel> eventForDays;

  using Completion =
      std::function<void(std::optional<std::string> errorText, std::optional<std::vector<CalendarModel>> list)>;
  // A failure or a text leaves the list as it was; a reply replaces it. A reply that brought
  // nothing at all empties the list and still ends with a text, so the screen takes its
  // indicators down.
  void handleCalendarListResponse(const std::optional<CalendarDataModel>& reply,
                                  const std::optional<FailureModel>& failure,
                                  const std::optional<std::string>& errorText, const Completion& completion);

  // The items whose start falls on the selected day in the device's time zone, in reply order.
  std::vector<CalendarModel> eventsForSelectedDay();
  // The start's "hh:mm a" in the device's time zone, lower-cased; empty when the text does not read.
  static std::string itemTime(const std::string& startDate);

  int rowCount() const;
  // The item a row of the selected day shows; none outside the list.
  const CalendarModel* itemAt(int row) const;
  // A tapped row opens an appointment, or a current survey task of the kinds the calendar opens.
  void selectRow(int row);
};

}  // namespace app
