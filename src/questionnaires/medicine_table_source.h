#pragma once

#include <memory>
#include <string>

#include "platform/ui/tables/table_view.h"
#include "src/components/free_text_table_view_cell.h"
#include "src/components/frequency_table_view_cell.h"
#include "src/components/open_end_table_view_cell.h"
#include "src/components/search_table_view_cell.h"
#include "src/components/text_opt_table_view_cell.h"
#include "src/questionnaires/medicine_survey_view_model.h"

namespace app {

// The medication question table: draws the rows from the engine's question and hands taps and
// cell reports to the engine. Drawing changes no answer.
class MedicineTableSource : public platform::UITableViewDataSource,
                            public platform::UITableViewDelegate,
                            public FreeTextTableViewCellDelegate,
                            public FrequencyTableViewCellDelegate,
                            public TextOptTableViewCellDelegate,
                            public OpenEndTableViewCellDelegate,
                            public SearchTableViewCellDelegate,
                            public std::enable_shared_from_this<MedicineTableSource> {
 public:
  explicit MedicineTableSource(std::shared_ptr<MedicineSurveyViewModel> model) : model_(std::move(model)) {}

  int numberOfRowsInSection(platform::UITableView& table, int section) override;
  std::shared_ptr<platform::UITableViewCell> cellForRowAt(platform::UITableView& table,
                                                          platform::IndexPath indexPath) override;
  platform::CGFloat heightForRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;
  void didSelectRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;

  void blankTextDidEndEditing(OpenEndTableViewCell& cell, const std::string& text) override;
  void showDatePicker(FreeTextTableViewCell& cell, const std::string& action) override;
  void frequencyDidChange(FrequencyTableViewCell& cell, const std::string& text, const std::string& count,
                          const std::string& interval) override;
  void heightDidChange(FrequencyTableViewCell& cell, const std::string& text, const std::string& feet,
                       const std::string& inches) override;
  void showUnitOptions(FrequencyTableViewCell& cell, const std::string& action) override;
  void valueDidEndEditing(TextOptTableViewCell& cell, const std::string& text) override;
  void showUnitOptions(TextOptTableViewCell& cell, const std::string& action) override;
  void didTapSearchField(SearchTableViewCell& cell, bool tapped) override;

 private:
  std::shared_ptr<platform::UITableViewCell> answerCell(platform::UITableView& table, platform::IndexPath indexPath);
  std::shared_ptr<platform::UITableViewCell> optionCell(platform::UITableView& table, platform::IndexPath indexPath);
  std::shared_ptr<platform::UITableViewCell> valueCell(platform::UITableView& table, platform::IndexPath indexPath);
  std::shared_ptr<platform::UITableViewCell> openEndCell(platform::UITableView& table, platform::IndexPath indexPath);
  std::shared_ptr<platform::UITableViewCell> dateCell(platform::UITableView& table, platform::IndexPath indexPath);
  std::shared_ptr<platform::UITableViewCell> searchCell(platform::UITableView& table, platform::IndexPath indexPath);
  std::shared_ptr<platform::UITableViewCell> frequencyCell(platform::UITableView& table,
                                                           platform::IndexPath indexPath);

  std::shared_ptr<MedicineSurveyViewModel> model_;
};

}  // namespace app
