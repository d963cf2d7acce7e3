#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/tables/table_view_cell.h"

namespace app {

// One month of the gallery list: a calendar icon, "Month N", the status and its box.
class WeekListTableViewCell : public platform::UITableViewCell {
 public:
  static constexpr const char* nibName = "WeekListTableViewCell";
  WeekListTableViewCell(Style style, std::optional<std::string> reuseIdentifier);

  std::shared_ptr<platform::UILabel> mWeekNo;
  std::shared_ptr<platform::UIImageView> mCalendarImage;
  std::shared_ptr<platform::UILabel> mStatus;
  std::shared_ptr<platform::UIImageView> mCheckBox;
};

}  // namespace app
