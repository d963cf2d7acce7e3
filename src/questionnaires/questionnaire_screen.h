#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/date.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/date_picker.h"
#include "platform/ui/controls/picker_view.h"
#include "platform/ui/controls/progress_view.h"
#include "platform/ui/controls/slider.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/tables/table_view.h"
#include "platform/ui/view.h"
#include "src/app/question_step_screen.h"
#include "src/questionnaires/questionnaire_engine.h"

namespace app {

// What the medical-history and medication questionnaire screens share: their views, the unit
// picker's wheel, the progress line and the date a picker hands back.

struct QuestionnaireViews {
  std::shared_ptr<platform::UIView> root;
  std::shared_ptr<platform::UIButton> backBtn;
  std::shared_ptr<platform::UILabel> titleLbl;
  std::shared_ptr<platform::UIButton> notificationBtn;
  std::shared_ptr<platform::UILabel> progressLbl;
  std::shared_ptr<platform::UIProgressView> progressView;
  std::shared_ptr<platform::UITableView> table;
  std::shared_ptr<platform::UISlider> scrollSlider;
  std::shared_ptr<platform::UIButton> previousBtn;
  std::shared_ptr<platform::UIImageView> leftArrImg;
  std::shared_ptr<platform::UIButton> nextBtn;
  // The date picker in its sheet with Done ("#dateDoneBtn") and Cancel ("#dateCancelBtn").
  std::shared_ptr<platform::UIView> datePickerView;
  std::shared_ptr<platform::UIDatePicker> datePicker;
  std::shared_ptr<platform::UIButton> dateDoneBtn;
  std::shared_ptr<platform::UIButton> dateCancelBtn;
  // The unit picker in its sheet with Done ("#pickerDoneBtn") and Cancel ("#pickerCancelBtn").
  std::shared_ptr<platform::UIView> pickerView;
  std::shared_ptr<platform::UIPickerView> unitPicker;
  std::shared_ptr<platform::UIButton> pickerDoneBtn;
  std::shared_ptr<platform::UIButton> pickerCancelBtn;
};
QuestionnaireViews makeQuestionnaireViews(const std::string& title);

// The styling both screens give their views when they appear: Next drawn enabled or disabled as it
// is, an open picker sheet left open, and the date picker offering no day after now.
void styleQuestionnaireViews(const QuestionnaireViews& views);

// The one wheel of the unit picker: the values of the list it was opened with and the value the
// participant last turned it to.
class UnitPickerSource : public platform::UIPickerViewDataSource, public platform::UIPickerViewDelegate {
 public:
  explicit UnitPickerSource(std::function<void()> onTurn) : onTurn_(std::move(onTurn)) {}

  // Offers `values` and forgets the last turn.
  void open(std::vector<std::string> values);
  // The value turned to, or the first of the list when the wheel was not turned.
  std::string chosenValue() const;

  int numberOfComponents(platform::UIPickerView& picker) override;
  int numberOfRowsInComponent(platform::UIPickerView& picker, int component) override;
  std::optional<std::string> titleForRow(platform::UIPickerView& picker, int row, int component) override;
  void didSelectRow(platform::UIPickerView& picker, int row, int component) override;

  std::vector<std::string> medPickerValues;
  std::string selPickerValue;

 private:
  std::function<void()> onTurn_;
};

// Opens the date picker at now for "DATE", or the unit picker offering `values`; the open field
// hands its text over first. False when the type asks for neither.
bool openAnswerPicker(const QuestionnaireViews& views, UnitPickerSource& source, const std::string& type,
                      std::vector<std::string> values);

// The question's number: the position a reply gives, or the question's id when it gives none that
// reads.
std::int64_t questionNumber(const std::string& positionText, std::int64_t questionId);
// "Question 3 of 12".
std::string progressText(std::int64_t count, std::int64_t total);
// The share of questions reached; 0 without a total.
float progressValue(std::int64_t count, std::int64_t total);

// A picked date as the row shows it ("MM/dd/yyyy" on the device's clock) and as it is posted
// (whole milliseconds since 1970).
struct PickedDate {
  std::string text;
  std::string milliseconds;
};
PickedDate pickedDate(platform::Date date);

// The visible rows again, once the participant's pick changed what they show.
void reloadVisibleRows(platform::UITableView& table);

// What tells one questionnaire screen from the other, fixed for its kind.
struct QuestionnaireKind {
  std::string title;
  // The cells its rows use, registered under their names.
  std::vector<const char*> cells;
  // The round button at the table's lower corner.
  std::string cornerTitle;
  std::string cornerIdentifier;
  // The units the unit picker offers for a question type; none where it opens no picker.
  std::vector<std::string> (*unitValues)(const std::string& type);
};

// The screen of a questionnaire asked one question at a time: its outlets, the pickers, the
// progress line, Next and Previous, and the life-cycle steps both questionnaires take. The
// questionnaire itself posts its steps and says what a reply means.
class QuestionnaireScreen : public QuestionStepScreen {
 public:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  // Storyboard actions.
  void nextBtnAction();
  void previousBtnAction();
  virtual void backBtnAction() = 0;
  void notificationBtnAction();
  void doneAction();
  void cancelBtnAction();
  void donePickerAction();
  void cancelPickerBtnAction();
  // The bodies of the pickers' Done buttons: the picked date or unit becomes the answer.
  void dateDoneAction();
  void pickerDoneAction();

  void setupView();
  void registerCells();
  virtual void loadFirstQuestion() = 0;
  // Draws the answer as the engine holds it and lets Next follow it.
  void redrawAnswer();
  // A step was not taken: the question on screen keeps its answer, typed values included, and
  // shows it again.
  void redrawAfterFailure();
  // Writes the progress line and answers the share of questions reached (0 without a total).
  float updateProgressLabel();
  void showAnswerPicker(const std::string& type);

  std::shared_ptr<platform::UIButton> nextBtn;
  std::shared_ptr<platform::UIProgressView> progressView;
  std::shared_ptr<platform::UILabel> progressLbl;
  std::shared_ptr<platform::UIButton> previousBtn;
  std::shared_ptr<platform::UITableView> medSurveyTableView;
  std::shared_ptr<platform::UILabel> titleLbl;
  std::shared_ptr<platform::UIDatePicker> medicineDatePicker;
  std::shared_ptr<platform::UIView> datePickerView;
  std::shared_ptr<platform::UIPickerView> unitPicker;
  std::shared_ptr<platform::UIView> pickerView;
  std::shared_ptr<platform::UIButton> backBtnOutlt;
  std::shared_ptr<platform::UIImageView> leftArrImg;
  std::shared_ptr<platform::UISlider> scrollSlider;
  std::shared_ptr<platform::UIButton> notificationBtn;
  std::shared_ptr<UnitPickerSource> pickerSource;
  std::int64_t questionCount = 1;
  std::int64_t totalQues = 0;
  std::optional<bool> isLastQues;
  std::optional<std::string> message;
  std::optional<std::string> information;
  std::optional<bool> isDisqualified;

 protected:
  explicit QuestionnaireScreen(QuestionnaireKind kind) : kind_(std::move(kind)) {}

  // The screen's engine and the table's source (its data source and delegate in one), both owned
  // by the questionnaire; called once from its constructor.
  template <class TableSource>
  void attach(std::shared_ptr<QuestionnaireEngine> engine, const std::shared_ptr<TableSource>& source) {
    engine_ = std::move(engine);
    tableDataSource_ = source;
    tableDelegate_ = source;
  }

  // Posts a step: "TRUE" forward, "FALSE" back.
  virtual void sendAnswer(const std::string& forward, bool withLoader) = 0;
  // Posts the last answer.
  virtual void sendLastAnswer() = 0;
  // The corner button's action.
  virtual void cornerBtnAction() = 0;
  // The questionnaire's own styling, each time the views are set up.
  virtual void styleOwnViews() {}
  // Opens what a type asks for other than the unit and date pickers; false when it asks for none.
  virtual bool openOwnPicker(const std::string&) { return false; }
  // Previous is hidden on the first question; what else the questionnaire shows there.
  virtual void reachedFirstQuestion() {}

  std::shared_ptr<platform::UIButton> cornerButton() const { return cornerBtn_; }
  // The progress before the first reply has come.
  void showStartingProgress();
  // Whether a question has come from the back end; until then a failed call has nothing to stay on.
  bool hasShownStep() const { return hasShownStep_; }
  // Before any question has come, Retry asks for the first question again and Back is offered (see
  // offerFirstStepAgain). False, and nothing done, once a question has come.
  bool offerFirstQuestionAgain(const std::string& alertTitle);
  // Keeps what a decoded step says and shows its number, its Next title and its information.
  void keepStep(std::int64_t count, bool isLast, const std::string& replyMessage, const std::string& replyInformation,
                std::int64_t total, bool disqualified);
  void setNextTitle();

 private:
  void atFirstQuestion();
  // The back and corner buttons leave the question too.
  void backAction();
  void cornerAction();

  QuestionnaireKind kind_;
  QuestionnaireViews views_;
  std::shared_ptr<platform::UIButton> cornerBtn_;
  std::shared_ptr<QuestionnaireEngine> engine_;
  std::shared_ptr<platform::UITableViewDataSource> tableDataSource_;
  std::shared_ptr<platform::UITableViewDelegate> tableDelegate_;
  bool hasAppeared_ = false;
  bool hasShownStep_ = false;
};

}  // namespace app
