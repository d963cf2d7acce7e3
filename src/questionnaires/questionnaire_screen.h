#pragma once

#include <cstdint>
#include <functional>
#include <memory>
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

// Makes the views the screen's view and its outlets of the same names.
template <class Screen>
void adoptQuestionnaireViews(Screen& screen, const QuestionnaireViews& views) {
  screen.setView(views.root);
  screen.nextBtn = views.nextBtn;
  screen.progressView = views.progressView;
  screen.progressLbl = views.progressLbl;
  screen.previousBtn = views.previousBtn;
  screen.medSurveyTableView = views.table;
  screen.titleLbl = views.titleLbl;
  screen.medicineDatePicker = views.datePicker;
  screen.datePickerView = views.datePickerView;
  screen.unitPicker = views.unitPicker;
  screen.pickerView = views.pickerView;
  screen.backBtnOutlt = views.backBtn;
  screen.notificationBtn = views.notificationBtn;
  screen.scrollSlider = views.scrollSlider;
}

// Binds the buttons both screens have to the screen's actions of the same names.
template <class Screen>
void wireQuestionnaireActions(const std::shared_ptr<Screen>& screen, const QuestionnaireViews& views) {
  const auto tap = platform::UIControlEventTouchUpInside;
  views.nextBtn->addTarget(screen, &Screen::nextBtnAction, tap);
  views.previousBtn->addTarget(screen, &Screen::previousBtnAction, tap);
  views.backBtn->addTarget(screen, &Screen::backBtnAction, tap);
  views.notificationBtn->addTarget(screen, &Screen::notificationBtnAction, tap);
  views.dateDoneBtn->addTarget(screen, &Screen::doneAction, tap);
  views.dateCancelBtn->addTarget(screen, &Screen::cancelBtnAction, tap);
  views.pickerDoneBtn->addTarget(screen, &Screen::donePickerAction, tap);
  views.pickerCancelBtn->addTarget(screen, &Screen::cancelPickerBtnAction, tap);
}

// The styling both screens give their views when they appear; the date picker offers no day
// after now.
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

// Next in the palette's colour for usable, grey and inert otherwise.
void setNextEnabled(platform::UIButton& nextBtn, bool enabled);

// The visible rows again, once the participant's pick changed what they show.
void reloadVisibleRows(platform::UITableView& table);

}  // namespace app
