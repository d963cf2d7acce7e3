/*
 * Declares the one object that answers the table's questions about its rows and also listens to
 * seven kinds of row cell. The table asks for counts, cells and heights through the data source
 * and delegate overrides, which may call on the private functions that build a cell by kind and
 * fill it. What the participant types or picks comes back through the cell callbacks, as plain
 * text or as an index. All of this stands on one shared view model, so the drawing and the reports
 * work on the same state.
 */
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/tables/table_view.h"
#include "src/components/free_text_choice_cells.h"
#include "src/components/free_text_table_view_cell.h"
#include "src/components/frequency_table_view_cell.h"
#include "src/components/open_end_table_view_cell.h"
#include "src/components/partial_text_table_view_cell.h"
#include "src/components/text_opt_table_view_cell.h"
#include "src/questionnaires/med_history_survey_view_model.h"

namespace app {

// The medical-history question table: draws the rows from the engine's question and hands taps,
// scrolling and cell reports on. Drawing changes no answer.
class MedHistoryTableSource : public platform::UITableViewDataSource,
                              public platform::UITableViewDelegate,
                              public DichotomousFreeTextTableViewCellDelegate,
                              public TextCheckboxTableViewCellDelegate,
                              public PartialTextTableViewCellDelegate,
                              public FrequencyTableViewCellDelegate,
                              public FreeTextTableViewCellDelegate,
                              public TextOptTableViewCellDelegate,
                              public OpenEndTableViewCellDelegate,
                              public std::enable_shared_from_this<MedHistoryTableSource> {
 public:
  // Create it inside a shared_ptr: the class derives from enable_shared_from_this, and
  // shared_from_this() throws std::bad_weak_ptr on an object that no shared_ptr holds.
  explicit MedHistoryTableSource(std::shared_ptr<MedHistorySurveyViewModel> model) : model_(std::move(model)) {}

  int numberOfRowsInSection(platform::UITableView& table, int section) override;
  std::shared_ptr<platform::UITableViewCell> cellForRowAt(platform::UITableView& table,
                                                          platform::IndexPath indexPath) override;
  platform::CGFloat heightForRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;
  void didSelectRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;
  void scrollViewDidScroll(platform::UIScrollView& scrollView) override;

  void blankTextDidEndEditing(OpenEndTableViewCell& cell, const std::string& text) override;
  // Carries neither a cell nor an index, so the body has only the text and the state this object
  // already holds to work from.
  void timesDidEndEditing(const std::string& text) override;
  void frequencyDidChange(FrequencyTableViewCell& cell, const std::string& text, const std::string& count,
                          const std::string& interval) override;
  void heightDidChange(FrequencyTableViewCell& cell, const std::string& text, const std::string& feet,
                       const std::string& inches) override;
  // The two overloads differ only in the cell's type, so a new kind of cell with a unit button
  // needs its own.
  void showUnitOptions(FrequencyTableViewCell& cell, const std::string& action) override;
  void valueDidEndEditing(TextOptTableViewCell& cell, const std::string& text) override;
  void showUnitOptions(TextOptTableViewCell& cell, const std::string& action) override;
  void showDatePicker(FreeTextTableViewCell& cell, const std::string& action) override;
  // The index is unsigned, so a caller must not pass -1 for "no option": it would arrive as the
  // largest std::size_t value.
  void otherOptionTextDidEndEditing(const std::string& text, std::size_t index) override;
  void selectOptionWithText(std::size_t index) override;
  void otherTextDidEndEditing(const std::string& text, std::size_t index) override;
  void reloadOtherRow() override;
  void selectOtherChoice(std::size_t index) override;

  // Set by the screen: follow the table's scrolling.
  std::function<void(platform::CGFloat)> handleScroll = [](platform::CGFloat) {};
  // The screen's question table, for the one-row reloads the check-box rows ask for.
  std::weak_ptr<platform::UITableView> questionTable;

 private:
  std::shared_ptr<platform::UITableViewCell> questionCell(platform::UITableView& table, platform::IndexPath indexPath);
  std::shared_ptr<platform::UITableViewCell> answerCell(platform::UITableView& table, platform::IndexPath indexPath);
  std::shared_ptr<platform::UITableViewCell> choiceCell(platform::UITableView& table, platform::IndexPath indexPath);
  std::shared_ptr<platform::UITableViewCell> valueCell(platform::UITableView& table, platform::IndexPath indexPath);
  std::shared_ptr<platform::UITableViewCell> countCell(platform::UITableView& table, platform::IndexPath indexPath);
  std::shared_ptr<platform::UITableViewCell> textCell(platform::UITableView& table, platform::IndexPath indexPath);
  // The draw functions take the cell by reference and return nothing: they fill a cell that the
  // caller already holds and must still hand to the table.
  void drawMultipleChoice(DichotomousFreeTextTableViewCell& cell, std::size_t index);
  void drawCheckbox(FreeTextCheckboxTableViewCell& cell, std::size_t index);
  void drawNumberPad(OpenEndTableViewCell& cell);
  void drawOpenEnd(OpenEndTableViewCell& cell);
  void drawDate(FreeTextTableViewCell& cell);
  void drawFrequency(FrequencyTableViewCell& cell);
  void drawHeight(FrequencyTableViewCell& cell);
  void drawValue(TextOptTableViewCell& cell, const char* emptyCaption);
  // Being const protects the pointer, not the model behind it, so the body itself has to keep from
  // changing an answer.
  MedHistoryRowLook look(std::size_t index) const;

  // Shared with whoever passed it in: a change made on either side shows on the other at the next
  // read.
  std::shared_ptr<MedHistorySurveyViewModel> model_;
};

}  // namespace app
