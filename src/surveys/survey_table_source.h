#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/tables/table_view.h"
#include "src/components/open_end_table_view_cell.h"
#include "src/components/scale_table_view_cell.h"
#include "src/components/step_slider_table_view_cell.h"
#include "src/surveys/survey_view_model.h"

namespace app {

// The survey's question table: draws the rows from the engine's question and hands taps and cell
// reports to the engine. Drawing changes nothing.
class SurveyTableSource : public platform::UITableViewDataSource,
                          public platform::UITableViewDelegate,
                          public ScaleTableViewCellDelegate,
                          public StepSliderTableViewCellDelegate,
                          public OpenEndTableViewCellDelegate,
                          public std::enable_shared_from_this<SurveyTableSource> {
 public:
  explicit SurveyTableSource(std::shared_ptr<SurveyViewModel> model) : model_(std::move(model)) {}

  int numberOfRowsInSection(platform::UITableView& table, int section) override;
  std::shared_ptr<platform::UITableViewCell> cellForRowAt(platform::UITableView& table,
                                                          platform::IndexPath indexPath) override;
  platform::CGFloat heightForRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;
  void didSelectRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;
  void scrollViewDidScroll(platform::UIScrollView& scrollView) override;

  void blankTextDidEndEditing(OpenEndTableViewCell& cell, const std::string& text) override;
  void blankTextWasRefused(OpenEndTableViewCell& cell) override;
  void stepDidChange(const std::string& value) override;
  void scaleValueDidChange(const std::string& value) override;

  std::function<void(platform::CGFloat)> handleScroll = [](platform::CGFloat) {};

 private:
  std::shared_ptr<platform::UITableViewCell> choiceCell(platform::UITableView& table, platform::IndexPath indexPath,
                                                        const SurveyRowLook& look);

  std::shared_ptr<SurveyViewModel> model_;
};

}  // namespace app
