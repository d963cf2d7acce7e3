#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/tables/table_view.h"
#include "src/network/records/calendar_data_model.h"
#include "src/network/records/failure_model.h"

namespace app {

// The calendar's day list: the whole last reply, the items of the selected day, their rows and
// what a tapped row opens.
class CalendarViewModel : public platform::UITableViewDataSource, public platform::UITableViewDelegate {
 public:
  using Completion =
      std::function<void(std::optional<std::string> errorText, std::optional<std::vector<CalendarModel>> list)>;

  std::function<void(const std::optional<std::string>& idText, const std::optional<std::string>& title,
                     const std::optional<CalendarModel>& item)>
      reloadScreen = [](const auto&, const auto&, const auto&) {};
  std::string time;
  std::vector<CalendarModel> calendarListData;
  std::vector<CalendarModel> eventForDays;

  // A failure or a text leaves the list as it was; a reply replaces it. A decoder that delivered
  // nothing at all still ends with a text, so the screen takes its indicators down.
  void handleCalendarListResponse(const std::optional<CalendarDataModel>& reply,
                                  const std::optional<FailureModel>& failure,
                                  const std::optional<std::string>& errorText, const Completion& completion);
  // The items whose start falls on the selected day in the device's time zone, in reply order.
  std::vector<CalendarModel> eventsForSelectedDay();
  // `time` becomes the start's "hh:mm a" in the device's time zone, lower-cased; empty when the
  // text does not read.
  void formatItemTime(const std::string& startDate);

  int numberOfRowsInSection(platform::UITableView& table, int section) override;
  std::shared_ptr<platform::UITableViewCell> cellForRowAt(platform::UITableView& table,
                                                          platform::IndexPath indexPath) override;
  void didSelectRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;
};

}  // namespace app
