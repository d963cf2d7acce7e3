#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/label.h"
#include "platform/ui/tables/table_view_cell.h"
#include "src/components/circular_progress_bar.h"
#include "src/network/records/eczema_survey_data_model.h"

namespace app {

// A survey of the survey list: its start day on a coloured block, its name and due date, and its
// progress ring, or the yet-to-start badge.
class SurveysListTableViewCell : public platform::UITableViewCell {
 public:
  static constexpr const char* nibName = "SurveysListTableViewCell";

  SurveysListTableViewCell(Style style, std::optional<std::string> reuseIdentifier);
  void awakeFromNib() override;
  void setupUI();

  // Current surveys show the ring, not-yet-started ones the badge; any other state clears the row.
  void fill(const SurveyList& survey, const std::string& dueDate);

  std::shared_ptr<platform::UIView> dateView;
  std::shared_ptr<platform::UILabel> dayLbl;
  std::shared_ptr<platform::UILabel> monthLbl;
  std::shared_ptr<platform::UILabel> surveyTitleLbl;
  std::shared_ptr<platform::UILabel> descLbl;
  std::shared_ptr<platform::UILabel> completionDateLbl;
  std::shared_ptr<platform::UILabel> yetToStrtLbl;
  std::shared_ptr<CircularProgressBar> circularProgressBar;
};

}  // namespace app
