#pragma once

#include <memory>

#include "platform/ui/tables/table_view.h"
#include "src/home/calendar_view_model.h"

namespace app {

// The calendar's rows for the selected day, filled from the view model; taps go back to it.
class CalendarRows : public platform::UITableViewDataSource, public platform::UITableViewDelegate {
 public:
  explicit CalendarRows(std::shared_ptr<CalendarViewModel> model) : model_(std::move(model)) {}

  int numberOfRowsInSection(platform::UITableView& table, int section) override;
  std::shared_ptr<platform::UITableViewCell> cellForRowAt(platform::UITableView& table,
                                                          platform::IndexPath indexPath) override;
  void didSelectRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;

 private:
  std::shared_ptr<CalendarViewModel> model_;
};

}  // namespace app
