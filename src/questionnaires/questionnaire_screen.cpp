#include "src/questionnaires/questionnaire_screen.h"

#include <numbers>

#include "platform/graphics/image.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "platform/ui/nib.h"
#include "src/base/alerts.h"
#include "src/base/date_helpers.h"
#include "src/base/loading_indicator.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"
#include "src/base/screen_routing.h"
#include "src/base/styling.h"
#include "src/components/screen_header.h"

namespace app {

using platform::CGRect;

namespace {

// A sheet over the lower part of the screen: the picker under a bar with Done and Cancel.
std::shared_ptr<platform::UIView> makePickerSheet(const std::shared_ptr<platform::UIView>& picker,
                                                  std::shared_ptr<platform::UIButton>& done,
                                                  std::shared_ptr<platform::UIButton>& cancel,
                                                  const std::string& prefix) {
  auto sheet = std::make_shared<platform::UIView>(CGRect{0, 560, 390, 284});
  sheet->setBackgroundColor(platform::UIColor::white());
  auto bar = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 48});
  bar->setBackgroundColor(appLightGray());
  cancel = makeButton(CGRect{8, 4, 100, 40}, "Cancel", prefix + "CancelBtn");
  done = makeButton(CGRect{282, 4, 100, 40}, "Done", prefix + "DoneBtn");
  for (const auto& button : {cancel, done}) button->setTitleColor(appNavy(), platform::UIControlStateNormal);
  picker->setFrame(CGRect{0, 56, 390, 216});
  bar->addSubview(cancel);
  bar->addSubview(done);
  sheet->addSubview(bar);
  sheet->addSubview(picker);
  sheet->setHidden(true);
  return sheet;
}

}  // namespace

QuestionnaireViews makeQuestionnaireViews(const std::string& title) {
  QuestionnaireViews views;
  views.root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  views.root->setBackgroundColor(platform::UIColor::white());
  const ScreenHeader header = makeScreenHeader(title, "titleLbl", HeaderBell::shown);
  views.backBtn = header.backButton;
  views.titleLbl = header.title;
  views.titleLbl->setFrame(CGRect{84, 44, 192, 52});
  views.notificationBtn = header.notificationButton;
  views.progressLbl = makeLabel(CGRect{16, 108, 358, 24}, "", "progressLbl");
  views.progressView = std::make_shared<platform::UIProgressView>();
  views.progressView->setFrame(CGRect{16, 136, 358, 4});
  views.table = std::make_shared<platform::UITableView>(CGRect{0, 148, 364, 564});
  views.table->setAccessibilityIdentifier("medSurveyTableView");
  // A thin upright strip beside the table that follows its scrolling; shown only while the
  // question runs past the table.
  views.scrollSlider = std::make_shared<platform::UISlider>();
  views.scrollSlider->setTransform(platform::CGAffineTransform::rotation(std::numbers::pi / 2));
  views.scrollSlider->setFrame(CGRect{368, 148, 6, 564});
  views.scrollSlider->setHidden(true);
  views.leftArrImg = std::make_shared<platform::UIImageView>(CGRect{24, 744, 16, 20});
  views.leftArrImg->setImage(platform::UIImage::named("left-arrow"));
  views.previousBtn = makeButton(CGRect{16, 728, 170, 52}, "Previous", "previousBtn");
  views.nextBtn = makeButton(CGRect{204, 728, 170, 52}, "Next", "nextBtn");
  views.datePicker = std::make_shared<platform::UIDatePicker>();
  views.datePicker->setAccessibilityIdentifier("medicineDatePicker");
  views.datePickerView = makePickerSheet(views.datePicker, views.dateDoneBtn, views.dateCancelBtn, "date");
  views.unitPicker = std::make_shared<platform::UIPickerView>();
  views.unitPicker->setAccessibilityIdentifier("unitPicker");
  views.pickerView = makePickerSheet(views.unitPicker, views.pickerDoneBtn, views.pickerCancelBtn, "picker");
  for (const std::shared_ptr<platform::UIView>& child : std::initializer_list<std::shared_ptr<platform::UIView>>{
           header.view, views.progressLbl, views.progressView, views.table, views.scrollSlider, views.previousBtn,
           views.leftArrImg, views.nextBtn, views.datePickerView, views.pickerView}) {
    views.root->addSubview(child);
  }
  return views;
}

void styleQuestionnaireViews(const QuestionnaireViews& views) {
  views.datePicker->setMaximumDate(platform::Date::now());
  views.titleLbl->setFont(screenFont("Roboto-Bold", 20));
  views.titleLbl->setTextColor(platform::UIColor::white());
  for (const auto& button : {views.previousBtn, views.nextBtn}) {
    styleButton(*button, 8, appCyan(), platform::UIColor::white());
    button->titleLabel()->setFont(screenFont("Roboto-Bold", 20));
  }
  // Drawn as it behaves, whatever the screen comes back from (the bell, the lock).
  setNextEnabled(*views.nextBtn, views.nextBtn->isEnabled());
  views.progressLbl->setFont(screenFont("Roboto-Regular", 16));
  views.progressLbl->setTextColor(appNavy());
  views.progressView->progressTintColor = appCyan();
}

void UnitPickerSource::open(std::vector<std::string> values) {
  medPickerValues = std::move(values);
  selPickerValue.clear();
}

std::string UnitPickerSource::chosenValue() const {
  if (!selPickerValue.empty() || medPickerValues.empty()) return selPickerValue;
  return medPickerValues.front();
}

int UnitPickerSource::numberOfComponents(platform::UIPickerView&) { return 1; }

int UnitPickerSource::numberOfRowsInComponent(platform::UIPickerView&, int) {
  return static_cast<int>(medPickerValues.size());
}

std::optional<std::string> UnitPickerSource::titleForRow(platform::UIPickerView&, int row, int) {
  if (row < 0 || static_cast<std::size_t>(row) >= medPickerValues.size()) return std::nullopt;
  return medPickerValues[static_cast<std::size_t>(row)];
}

void UnitPickerSource::didSelectRow(platform::UIPickerView&, int row, int) {
  if (row < 0 || static_cast<std::size_t>(row) >= medPickerValues.size()) return;
  selPickerValue = medPickerValues[static_cast<std::size_t>(row)];
  onTurn_();
}

bool openAnswerPicker(const QuestionnaireViews& views, UnitPickerSource& source, const std::string& type,
                      std::vector<std::string> values) {
  if (type == "DATE") {
    views.datePicker->setDate(platform::Date::now());
    views.datePickerView->setHidden(false);
    views.root->endEditing(true);
    return true;
  }
  if (values.empty()) return false;
  source.open(std::move(values));
  views.pickerView->setHidden(false);
  views.root->endEditing(true);
  views.unitPicker->reloadAllComponents();
  return true;
}

std::int64_t questionNumber(const std::string& positionText, std::int64_t questionId) {
  try {
    std::size_t used = 0;
    const long long number = std::stoll(positionText, &used);
    if (used == positionText.size()) return number;
  } catch (const std::exception&) {
  }
  return questionId;
}

std::string progressText(std::int64_t count, std::int64_t total) {
  return "Question " + std::to_string(count) + " of " + std::to_string(total);
}

float progressValue(std::int64_t count, std::int64_t total) {
  if (total <= 0) return 0;
  return static_cast<float>(count) / static_cast<float>(total);
}

PickedDate pickedDate(platform::Date date) {
  return PickedDate{dateToString(date, "MM/dd/yyyy"), std::to_string(epochMilliseconds(date))};
}

void reloadVisibleRows(platform::UITableView& table) { table.reloadRows(table.indexPathsForVisibleRows()); }

void QuestionnaireScreen::loadView() {
  views_ = makeQuestionnaireViews(kind_.title);
  setView(views_.root);
  nextBtn = views_.nextBtn;
  progressView = views_.progressView;
  progressLbl = views_.progressLbl;
  previousBtn = views_.previousBtn;
  medSurveyTableView = views_.table;
  titleLbl = views_.titleLbl;
  medicineDatePicker = views_.datePicker;
  datePickerView = views_.datePickerView;
  unitPicker = views_.unitPicker;
  pickerView = views_.pickerView;
  backBtnOutlt = views_.backBtn;
  leftArrImg = views_.leftArrImg;
  notificationBtn = views_.notificationBtn;
  scrollSlider = views_.scrollSlider;
  cornerBtn_ = makeButton(CGRect{318, 656, 56, 56}, kind_.cornerTitle, kind_.cornerIdentifier);
  views_.root->insertSubview(cornerBtn_, 4);
}

void QuestionnaireScreen::viewDidLoad() {
  BaseViewController::viewDidLoad();
  std::weak_ptr<QuestionnaireScreen> weak = sharedAs<QuestionnaireScreen>();
  pickerSource = std::make_shared<UnitPickerSource>([weak] {
    if (auto self = weak.lock()) self->view()->endEditing(true);
  });
  setupView();
  registerCells();
  auto self = sharedAs<QuestionnaireScreen>();
  const auto tap = platform::UIControlEventTouchUpInside;
  views_.nextBtn->addTarget(self, &QuestionnaireScreen::nextBtnAction, tap);
  views_.previousBtn->addTarget(self, &QuestionnaireScreen::previousBtnAction, tap);
  views_.backBtn->addTarget(self, &QuestionnaireScreen::backAction, tap);
  views_.notificationBtn->addTarget(self, &QuestionnaireScreen::notificationBtnAction, tap);
  views_.dateDoneBtn->addTarget(self, &QuestionnaireScreen::doneAction, tap);
  views_.dateCancelBtn->addTarget(self, &QuestionnaireScreen::cancelBtnAction, tap);
  views_.pickerDoneBtn->addTarget(self, &QuestionnaireScreen::donePickerAction, tap);
  views_.pickerCancelBtn->addTarget(self, &QuestionnaireScreen::cancelPickerBtnAction, tap);
  cornerBtn_->addTarget(self, &QuestionnaireScreen::cornerAction, tap);
  loadFirstQuestion();
}

void QuestionnaireScreen::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  setupView();
  registerCells();
  // Next waits for the first question; a return (from the bell) keeps the state it had.
  if (!hasAppeared_) setNextEnabled(*nextBtn, false);
  hasAppeared_ = true;
  std::weak_ptr<QuestionnaireScreen> weak = sharedAs<QuestionnaireScreen>();
  engine_->reloadScreen = [weak](const std::string& type) {
    if (auto self = weak.lock()) self->showAnswerPicker(type);
  };
}

void QuestionnaireScreen::setupView() {
  if (auto tabs = tabBarController()) tabs->tabBar().setHidden(true);
  unitPicker->setDataSource(std::static_pointer_cast<platform::UIPickerViewDataSource>(pickerSource));
  unitPicker->setDelegate(std::static_pointer_cast<platform::UIPickerViewDelegate>(pickerSource));
  styleQuestionnaireViews(views_);
  cornerBtn_->setHidden(true);
  styleOwnViews();
}

void QuestionnaireScreen::registerCells() {
  medSurveyTableView->rowHeight = platform::UITableView::automaticDimension;
  medSurveyTableView->separatorStyle = platform::UITableView::SeparatorStyle::none;
  medSurveyTableView->setDataSource(tableDataSource_);
  medSurveyTableView->setDelegate(tableDelegate_);
  for (const char* cell : kind_.cells) medSurveyTableView->registerNib(platform::UINib::named(cell), cell);
}

void QuestionnaireScreen::showStartingProgress() {
  progressLbl->setText(progressText(questionCount, totalQues));
  progressLbl->setHidden(false);
  progressView->setHidden(false);
  progressView->setProgress(static_cast<float>(questionCount) * 0.1f, false);
}

bool QuestionnaireScreen::offerFirstQuestionAgain(const std::string& alertTitle) {
  if (hasShownStep_) return false;
  // No answer was given, so the call names no question.
  std::weak_ptr<QuestionnaireScreen> weak = sharedAs<QuestionnaireScreen>();
  offerFirstStepAgain(alertTitle, {progressLbl.get(), progressView.get(), previousBtn.get(), leftArrImg.get()},
                      *backBtnOutlt, [weak] {
                        if (auto self = weak.lock()) self->loadFirstQuestion();
                      });
  return true;
}

void QuestionnaireScreen::nextBtnAction() {
  leaveQuestion();
  if (isLastQues == true) return sendLastAnswer();
  sendAnswer("TRUE", true);
  if (questionCount < 2) return atFirstQuestion();
  previousBtn->setHidden(false);
  setNextTitle();
}

void QuestionnaireScreen::previousBtnAction() {
  leaveQuestion();
  if (questionCount == 1) return atFirstQuestion();
  if (questionCount < 1) return;
  previousBtn->setHidden(false);
  sendAnswer("FALSE", true);
  setNextTitle();
}

void QuestionnaireScreen::backAction() {
  leaveQuestion();
  backBtnAction();
}

void QuestionnaireScreen::cornerAction() {
  leaveQuestion();
  cornerBtnAction();
}

void QuestionnaireScreen::atFirstQuestion() {
  previousBtn->setHidden(true);
  reachedFirstQuestion();
}

void QuestionnaireScreen::setNextTitle() {
  nextBtn->setTitle(questionCount == totalQues ? "Submit" : "Next", platform::UIControlStateNormal);
}

void QuestionnaireScreen::keepStep(std::int64_t count, bool isLast, const std::string& replyMessage,
                                   const std::string& replyInformation, std::int64_t total, bool disqualified) {
  hasShownStep_ = true;
  questionCount = count;
  isLastQues = isLast;
  message = replyMessage;
  information = replyInformation;
  totalQues = total;
  isDisqualified = disqualified;
  progressLbl->setText(progressText(questionCount, totalQues));
  progressView->setHidden(false);
  nextBtn->setTitle(isLast ? "Submit" : "Next", platform::UIControlStateNormal);
  if (!replyInformation.empty()) showAlert(replyInformation, "", "OK");
}

void QuestionnaireScreen::redrawAnswer() {
  medSurveyTableView->reloadData();
  engine_->reportAnswered();
}

void QuestionnaireScreen::redrawAfterFailure() {
  leaveQuestion();
  engine_->replyFailed();
  redrawAnswer();
}

void QuestionnaireScreen::showAnswerPicker(const std::string& type) {
  hideLoader(view());
  pickerSource->selPickerValue.clear();
  if (openOwnPicker(type)) return;
  openAnswerPicker(views_, *pickerSource, type, kind_.unitValues(type));
}

void QuestionnaireScreen::donePickerAction() { pickerDoneAction(); }

void QuestionnaireScreen::pickerDoneAction() {
  engine_->pickUnit(pickerSource->chosenValue());
  redrawAnswer();
  pickerView->setHidden(true);
}

void QuestionnaireScreen::cancelPickerBtnAction() { pickerView->setHidden(true); }

void QuestionnaireScreen::doneAction() { dateDoneAction(); }

void QuestionnaireScreen::dateDoneAction() {
  const PickedDate picked = pickedDate(medicineDatePicker->date());
  datePickerView->setHidden(true);
  engine_->pickDate(picked.text, picked.milliseconds);
  redrawAnswer();
}

void QuestionnaireScreen::cancelBtnAction() { datePickerView->setHidden(true); }

float QuestionnaireScreen::updateProgressLabel() {
  progressLbl->setText(progressText(questionCount, totalQues));
  return progressValue(questionCount, totalQues);
}

void QuestionnaireScreen::notificationBtnAction() {
  leaveQuestion();
  pushScene(*this, "Main", "NotificationsViewController");
}

}  // namespace app
