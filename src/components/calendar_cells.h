#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/collections/collection_view_cell.h"
#include "platform/ui/label.h"
#include "platform/ui/tables/table_view_cell.h"
#include "src/components/tasks_table_view_cell.h"

namespace app {

// An appointment in the calendar's day list: its title and start time.
class EventCell : public platform::UITableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "EventCell";
  EventCell(Style style, std::optional<std::string> reuseIdentifier);

  std::shared_ptr<platform::UILabel> eventLabel;
  std::shared_ptr<platform::UILabel> timeLbl;
};

// A study task in the calendar's day list: the home task row with the start time in place of
// the date line.
class EventTasksTableViewCell : public TasksTableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "EventTasksTableViewCell";
  EventTasksTableViewCell(Style style, std::optional<std::string> reuseIdentifier);
  void styleTaskCell() override;

  std::shared_ptr<platform::UILabel> timeLbl;
};

// A day of the week strip: its number on a rounded background and the weekday letter.
class CalendarCell : public platform::UICollectionViewCell {
 public:
  static constexpr const char* reuseIdentifier = "calCell";
  CalendarCell();

  std::shared_ptr<platform::UILabel> dayOfMonth;
  std::shared_ptr<platform::UIView> bgDayView;
  std::shared_ptr<platform::UILabel> weekLbl;
};

}  // namespace app
