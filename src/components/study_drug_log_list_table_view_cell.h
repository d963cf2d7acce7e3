#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/label.h"
#include "platform/ui/tables/table_view_cell.h"

namespace app {

// A scheduled dose: its comment and time on the left, its day and month in a bordered box on the
// right. The list's scene registers it under the notification row's identifier, whose outlets it
// shares.
class StudyDrugLogListTableViewCell : public platform::UITableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "NotificationsTableViewCell";
  StudyDrugLogListTableViewCell(Style style, std::optional<std::string> reuseIdentifier);

  std::shared_ptr<platform::UIView> contentsView;
  std::shared_ptr<platform::UILabel> notiTitleLbl;
  std::shared_ptr<platform::UILabel> desLbl;
  std::shared_ptr<platform::UILabel> dateLbl;
  std::shared_ptr<platform::UILabel> monthLbl;
  std::shared_ptr<platform::UIView> dateView;
};

}  // namespace app
