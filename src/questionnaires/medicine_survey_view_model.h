#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/tables/table_view.h"
#include "src/components/search_table_view_cell.h"
#include "src/network/reply_callbacks.h"
#include "src/network/web_api_type.h"
#include "src/questionnaires/medicine_question.h"
#include "src/components/free_text_table_view_cell.h"
#include "src/components/frequency_table_view_cell.h"
#include "src/components/open_end_table_view_cell.h"
#include "src/components/text_opt_table_view_cell.h"

namespace app {

class DichotomousTableViewCell;

// How the medication engine reports to its screen.
class MedicineQuesDelegate {
 public:
  virtual ~MedicineQuesDelegate() = default;
  // A step was decoded: the question's id, whether it is the last, the reply's closing message
  // and information text, the question's position as text, the number of questions, the
  // disqualified flag and the question's previous flag.
  virtual void showMedicationQuestion(std::int64_t questionId, bool isLastQues, const std::string& message,
                                      const std::string& information, const std::string& positionText,
                                      std::int64_t totalQues, bool isDisqualified, bool previousEnabled) = 0;
  virtual void setNextButtonEnabled(bool enabled) = 0;
};

// The engine of the medication-usage questionnaire: it serves the question table, hears the
// answer cells and installs the question of each reply.
class MedicineSurveyViewModel : public platform::UITableViewDataSource,
                                public platform::UITableViewDelegate,
                                public FreeTextTableViewCellDelegate,
                                public FrequencyTableViewCellDelegate,
                                public TextOptTableViewCellDelegate,
                                public OpenEndTableViewCellDelegate,
                                public SearchTableViewCellDelegate,
                                public std::enable_shared_from_this<MedicineSurveyViewModel> {
 public:
  // Installs the question of a step the back end sent and shows it on the screen.
  void applyMedicationReply(const MedicationSurveyDataModel& model);

  // Table data source and delegate.
  int numberOfRowsInSection(platform::UITableView& table, int section) override;
  std::shared_ptr<platform::UITableViewCell> cellForRowAt(platform::UITableView& table,
                                                          platform::IndexPath indexPath) override;
  platform::CGFloat heightForRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;
  void didSelectRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;

  // Cell reports.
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

  // Set by the screen: open the medicine search ("SEARCH") or the picker of a type ("DATE",
  // "TEXT_SELECTION", "FREQUENCY", "DURATION_SELECTION").
  std::function<void(const std::string&)> reloadScreen = [](const std::string&) {};
  std::weak_ptr<MedicineQuesDelegate> delegate;
  MedicineQuestion question;

 private:
  void reportNextEnabled(std::optional<bool> enabled);
  std::shared_ptr<platform::UITableViewCell> answerCell(platform::UITableView& table, platform::IndexPath indexPath);
  std::shared_ptr<platform::UITableViewCell> optionCell(platform::UITableView& table, platform::IndexPath indexPath);
  void drawFrequency(FrequencyTableViewCell& cell);
  void drawValue(TextOptTableViewCell& cell, bool duration);
};

}  // namespace app
