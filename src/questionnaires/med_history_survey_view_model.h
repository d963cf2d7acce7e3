#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/tables/table_view.h"
#include "src/network/reply_callbacks.h"
#include "src/questionnaires/med_history_question.h"
#include "src/components/free_text_choice_cells.h"
#include "src/components/free_text_table_view_cell.h"
#include "src/components/frequency_table_view_cell.h"
#include "src/components/open_end_table_view_cell.h"
#include "src/components/partial_text_table_view_cell.h"
#include "src/components/text_opt_table_view_cell.h"

namespace app {

// How the medical-history engine reports to its screen.
class MedHistoryQuesDelegate {
 public:
  virtual ~MedHistoryQuesDelegate() = default;
  // A step was decoded: the question's id, whether it is the last, the reply's closing message
  // and information text, the question's index as text, the number of questions.
  virtual void showMedHistoryQuestion(std::int64_t questionId, bool isLastQues, const std::string& message,
                                      const std::string& information, const std::string& indexText,
                                      std::int64_t totalQues, bool isDisqualified) = 0;
  virtual void setNextButtonEnabled(bool enabled) = 0;
};

// The engine of the medical-history questionnaire: it serves the question table, hears the
// answer cells, posts each step and installs the question of the reply.
class MedHistorySurveyViewModel : public platform::UITableViewDataSource,
                                  public platform::UITableViewDelegate,
                                  public DichotomousFreeTextTableViewCellDelegate,
                                  public TextCheckboxTableViewCellDelegate,
                                  public PartialTextTableViewCellDelegate,
                                  public FrequencyTableViewCellDelegate,
                                  public FreeTextTableViewCellDelegate,
                                  public TextOptTableViewCellDelegate,
                                  public OpenEndTableViewCellDelegate,
                                  public std::enable_shared_from_this<MedHistorySurveyViewModel> {
 public:
  // Installs the question of a step the back end sent and shows it on the screen.
  void applyMedHistoryReply(const MedHistorySurveyDataModel& model);

  // Table data source and delegate.
  int numberOfRowsInSection(platform::UITableView& table, int section) override;
  std::shared_ptr<platform::UITableViewCell> cellForRowAt(platform::UITableView& table,
                                                          platform::IndexPath indexPath) override;
  platform::CGFloat heightForRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;
  void didSelectRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;
  void scrollViewDidScroll(platform::UIScrollView& scrollView) override;

  // The rows reloaded without animation.
  void reloadTable();

  // Cell reports.
  void blankTextDidEndEditing(OpenEndTableViewCell& cell, const std::string& text) override;
  void timesDidEndEditing(const std::string& text) override;
  void frequencyDidChange(FrequencyTableViewCell& cell, const std::string& text, const std::string& count,
                          const std::string& interval) override;
  void heightDidChange(FrequencyTableViewCell& cell, const std::string& text, const std::string& feet,
                       const std::string& inches) override;
  void showUnitOptions(FrequencyTableViewCell& cell, const std::string& action) override;
  void valueDidEndEditing(TextOptTableViewCell& cell, const std::string& text) override;
  void showUnitOptions(TextOptTableViewCell& cell, const std::string& action) override;
  void showDatePicker(FreeTextTableViewCell& cell, const std::string& action) override;
  void otherOptionTextDidEndEditing(const std::string& text, std::size_t index) override;
  void selectOptionWithText(std::size_t index) override;
  void otherTextDidEndEditing(const std::string& text, std::size_t index) override;
  void reloadOtherRow() override;
  void selectOtherChoice(std::size_t index) override;

  // Set by the screen: open the picker of a type ("DATE", "FREQUENCY", "WEIGHT_SELECTION",
  // "DURATION_SELECTION"), follow the table's scrolling, reload the visible rows.
  std::function<void(const std::string&)> reloadScreen = [](const std::string&) {};
  std::function<void(platform::CGFloat)> handleScroll = [](platform::CGFloat) {};
  std::function<void(bool)> reloadTableView = [](bool) {};
  std::weak_ptr<MedHistoryQuesDelegate> delegate;
  // The screen's question table, for the one-row reloads the check-box rows ask for.
  std::weak_ptr<platform::UITableView> questionTable;
  MedHistoryQuestion question;

 private:
  void reportNextEnabled(std::optional<bool> enabled);
  std::shared_ptr<platform::UITableViewCell> questionCell(platform::UITableView& table, platform::IndexPath indexPath);
  std::shared_ptr<platform::UITableViewCell> answerCell(platform::UITableView& table, platform::IndexPath indexPath);
  std::shared_ptr<platform::UITableViewCell> choiceCell(platform::UITableView& table, platform::IndexPath indexPath);
  std::shared_ptr<platform::UITableViewCell> valueCell(platform::UITableView& table, platform::IndexPath indexPath);
  std::shared_ptr<platform::UITableViewCell> textCell(platform::UITableView& table, platform::IndexPath indexPath);
  void drawMultipleChoice(DichotomousFreeTextTableViewCell& cell, std::size_t index);
  void drawCheckbox(FreeTextCheckboxTableViewCell& cell, std::size_t index);
  void drawDate(FreeTextTableViewCell& cell);
  void drawFrequency(FrequencyTableViewCell& cell);
  void drawHeight(FrequencyTableViewCell& cell);
  void drawValue(TextOptTableViewCell& cell, const char* emptyCaption);
  bool isMarked(const MedHistoryChoice& choice) const;
};

}  // namespace app
