#include "src/questionnaires/medication_survey_view_controller.h"

#include "platform/foundation/run_loop.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "platform/ui/nib.h"
#include "platform/ui/storyboard.h"
#include "src/base/alerts.h"
#include "src/base/loading_indicator.h"
#include "src/base/scene_views.h"
#include "src/base/screen_routing.h"
#include "src/base/session_store.h"
#include "src/components/ques_table_view_cell.h"
#include "src/components/screen_request.h"
#include "src/network/data_view_model.h"
#include "src/network/records/medication_survey_data_model.h"
#include "src/questionnaires/step_failure.h"
#include "src/network/reply_texts.h"
#include "src/questionnaires/medication_alert_title.h"
#include "src/components/checkbox_table_view_cell.h"
#include "src/components/dichotomous_table_view_cell.h"

namespace app {

using platform::CGRect;

namespace {

constexpr const char* kAddedTitle = "Medication added successfully.";

std::vector<std::string> unitValues(const std::string& type) {
  if (type == "TEXT_SELECTION") return {"gram(g)", "milligram(mg)", "microgram(mcg/ug)", "liter(L)", "milliliter(ml)"};
  if (type == "FREQUENCY") return {"hour", "day", "week", "month"};
  if (type == "DURATION_SELECTION") return {"months", "days", "years"};
  return {};
}

// The position the reply gives, or the question's id when it gives none that reads.
std::int64_t questionNumber(const std::string& positionText, std::int64_t questionId) {
  try {
    std::size_t used = 0;
    const long long number = std::stoll(positionText, &used);
    if (used == positionText.size()) return number;
  } catch (const std::exception&) {
  }
  return questionId;
}

}  // namespace

void MedicationSurveyViewController::prepareForTask(const TaskLaunchValues& values) {
  taskID = values.taskID.value_or("");
  isFlare = values.isFlare;
}

void MedicationSurveyViewController::receiveMedicationSurveyInputs(const MedicationSurveyInputs& inputs) {
  taskID = inputs.taskID;
  isFromSideBar = inputs.isFromSideBar;
  medicationType = inputs.medicationType;
  selectedMedicationId = inputs.selectedMedicationId;
}

void MedicationSurveyViewController::loadView() {
  views_ = makeQuestionnaireViews("Medication Usage");
  adoptQuestionnaireViews(*this, views_);
  medicationListBtn = makeButton(CGRect{318, 656, 56, 56}, "", "medicationListBtn");
  views_.root->insertSubview(medicationListBtn, 4);
}

void MedicationSurveyViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  std::weak_ptr<MedicationSurveyViewController> weak = sharedAs<MedicationSurveyViewController>();
  pickerSource = std::make_shared<UnitPickerSource>([weak] {
    if (auto self = weak.lock()) self->view()->endEditing(true);
  });
  setupView();
  registerCells();
  auto self = sharedAs<MedicationSurveyViewController>();
  wireQuestionnaireActions(self, views_);
  medicationListBtn->addTarget(self, &MedicationSurveyViewController::medicationListBtnAction,
                               platform::UIControlEventTouchUpInside);
  loadFirstQuestion();
}

void MedicationSurveyViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  setupView();
  registerCells();
  // Next waits for the first question; a return (from the bell) keeps the state it had.
  if (!hasAppeared_) setNextEnabled(*nextBtn, false);
  hasAppeared_ = true;
  std::weak_ptr<MedicationSurveyViewController> weak = sharedAs<MedicationSurveyViewController>();
  viewModel->reloadScreen = [weak](const std::string& type) {
    if (auto self = weak.lock()) self->showAnswerPicker(type);
  };
}

void MedicationSurveyViewController::setupView() {
  if (auto tabs = tabBarController()) tabs->tabBar().setHidden(true);
  unitPicker->setDataSource(std::static_pointer_cast<platform::UIPickerViewDataSource>(pickerSource));
  unitPicker->setDelegate(std::static_pointer_cast<platform::UIPickerViewDelegate>(pickerSource));
  styleQuestionnaireViews(views_);
  medicationListBtn->setTitle("", platform::UIControlStateNormal);
  medicationListBtn->setHidden(true);
}

void MedicationSurveyViewController::registerCells() {
  medSurveyTableView->rowHeight = platform::UITableView::automaticDimension;
  medSurveyTableView->separatorStyle = platform::UITableView::SeparatorStyle::none;
  medSurveyTableView->setDataSource(std::static_pointer_cast<platform::UITableViewDataSource>(tableSource));
  medSurveyTableView->setDelegate(std::static_pointer_cast<platform::UITableViewDelegate>(tableSource));
  for (const char* cell :
       {QuesTableViewCell::identifier, DichotomousTableViewCell::identifier, CheckboxTableViewCell::identifier,
        OpenEndTableViewCell::identifier, MCQTableViewCell::identifier, TextOptTableViewCell::identifier,
        SearchTableViewCell::nibName, FrequencyTableViewCell::identifier, FreeTextTableViewCell::identifier}) {
    medSurveyTableView->registerNib(platform::UINib::named(cell), cell);
  }
}

// Three roads: the scheduled task, a medication type picked on the medications screen (with its
// name as the question condition), and the flare task. Nothing of the answer is logged: the
// router notes the call, and the body stays private.
void MedicationSurveyViewController::sendStep(const std::string& forward, const std::string& medicationId,
                                              bool withLoader) {
  const auto studyId = studyForPost();
  if (!studyId) return;
  MedicineQuestion& question = viewModel->question;
  const bool picked = !isFlare && !selectedMedicationId.empty();
  TextParameters body = question.composeBody(taskID, *studyId, forward, medicationId,
                                             picked ? std::optional<std::string>(medicationType) : std::nullopt);
  WebApiType route = isFlare  ? WebApiType::FetchFlareAllMedQuest(std::move(body))
                     : picked ? WebApiType::FetchAllNewMedQuest(std::move(body))
                              : WebApiType::FetchAllMedQuest(std::move(body));
  DecodeFunction<MedicationSurveyDataModel> decode = isFlare  ? &DataViewModel::decodeFlareMedicationAnswerReply
                                                     : picked ? &DataViewModel::decodeNewMedicationAnswerReply
                                                              : &DataViewModel::decodeMedicationAnswerReply;
  requestForScreen(
      sharedAs<MedicationSurveyViewController>(), std::move(route), decode,
      [](MedicationSurveyViewController& screen, MedicationSurveyDataModel reply) {
        screen.viewModel->applyMedicationReply(reply);
        screen.answerAccepted(reply.data);
      },
      [](MedicationSurveyViewController& screen, const RequestFailure& failure) {
        // An error envelope, or a reply with nothing in it, reads as a network fault here.
        screen.answerFailed(failure.code || failure.empty ? std::string(kNoStepText) : failure.text);
      },
      {.offlineTitle = std::nullopt,
       .loaderLabel = withLoader ? std::optional<std::string>("Loading") : std::nullopt});
}

std::optional<std::string> MedicationSurveyViewController::studyForPost() {
  std::optional<std::string> studyId = storedStudyId();
  if (!studyId) {
    isLastAnswerPending = false;
    setNextButtonEnabled(viewModel->question.isAnswered);
    showAlert(reply_texts::noStudySelected, "", "OK");
    return std::nullopt;
  }
  viewModel->delegate = std::static_pointer_cast<MedicineQuesDelegate>(sharedAs<MedicationSurveyViewController>());
  return studyId;
}

void MedicationSurveyViewController::loadFirstQuestion() {
  sendStep("NONE", "0", false);
  progressLbl->setText(progressText(questionCount, totalQues));
  progressView->setHidden(false);
  progressView->setProgress(static_cast<float>(questionCount) * 0.1f, false);
  previousBtn->setHidden(questionCount < 2);
}

void MedicationSurveyViewController::nextBtnAction() {
  if (isLastQues == true) {
    // No indicator, so Next itself is what keeps the last answer from going twice.
    isLastAnswerPending = true;
    setNextEnabled(*nextBtn, false);
    sendStep("TRUE", mdicationID, false);
    return;
  }
  sendStep("TRUE", mdicationID, true);
  if (questionCount < 2) {
    backBtnOutlt->setHidden(false);
    previousBtn->setHidden(true);
    return;
  }
  previousBtn->setHidden(false);
  setNextTitle();
}

void MedicationSurveyViewController::previousBtnAction() {
  if (questionCount == 1) {
    previousBtn->setHidden(true);
    backBtnOutlt->setHidden(false);
    return;
  }
  if (questionCount < 1) return;
  previousBtn->setHidden(false);
  sendStep("FALSE", mdicationID, true);
  setNextTitle();
}

void MedicationSurveyViewController::setNextTitle() {
  nextBtn->setTitle(questionCount == totalQues ? "Submit" : "Next", platform::UIControlStateNormal);
}

void MedicationSurveyViewController::showMedicationQuestion(std::int64_t questionId, bool isLast,
                                                            const std::string& replyMessage,
                                                            const std::string& replyInformation,
                                                            const std::string& positionText, std::int64_t total,
                                                            bool disqualified, bool) {
  questionCount = questionNumber(positionText, questionId);
  isLastQues = isLast;
  message = replyMessage;
  information = replyInformation;
  totalQues = total;
  isDisqualified = disqualified;
  progressLbl->setText(progressText(questionCount, totalQues));
  progressView->setHidden(false);
  nextBtn->setTitle(isLast ? "Submit" : "Next", platform::UIControlStateNormal);
  if (!replyInformation.empty()) showAlert(replyInformation, "", "OK");
  if (!replyMessage.empty()) {
    hideLoader(view());
    if (isFromSideBar) {
      if (auto navigation = navigationController()) navigation->popViewController(true);
    } else {
      returnToScene(*this, "Main", "HomeViewController");
    }
    showAlert(kAddedTitle, "", "OK");
  }
  progressView->setProgress(updateProgressLabel(), false);
  previousBtn->setHidden(questionCount < 2);
}

void MedicationSurveyViewController::setNextButtonEnabled(bool enabled) {
  setNextEnabled(*nextBtn, enabled && !isLastAnswerPending);
}

void MedicationSurveyViewController::answerFailed(const std::string& errorText) {
  isLastAnswerPending = false;
  viewModel->replyFailed();
  redrawAnswer();
  showAlert(medicationAlertTitle(errorText), "", "Retry");
}

void MedicationSurveyViewController::answerAccepted(const MedicationSurveyModel& step) {
  isLastAnswerPending = false;
  if (step.medicationID) mdicationID = std::to_string(*step.medicationID);
  if (step.taskId) taskID = std::to_string(*step.taskId);
  redrawAnswer();
}

void MedicationSurveyViewController::redrawAnswer() {
  medSurveyTableView->reloadData();
  viewModel->reportAnswered();
}

void MedicationSurveyViewController::showAnswerPicker(const std::string& type) {
  hideLoader(view());
  pickerSource->selPickerValue.clear();
  if (type.empty()) return;
  if (type == "SEARCH") {
    std::weak_ptr<MedicinePickerDelegate> listener =
        std::static_pointer_cast<MedicinePickerDelegate>(sharedAs<MedicationSurveyViewController>());
    pushScene<MedicinePicker>(*this, "Medications", "SearchMedViewController",
                              [&listener](MedicinePicker& search) { search.delegate = listener; });
    return;
  }
  openAnswerPicker(views_, *pickerSource, type, unitValues(type));
}

void MedicationSurveyViewController::donePickerAction() {
  viewModel->pickUnit(pickerSource->chosenValue());
  redrawAnswer();
  pickerView->setHidden(true);
}

void MedicationSurveyViewController::cancelPickerBtnAction() { pickerView->setHidden(true); }

void MedicationSurveyViewController::dateBtnAction() {
  view()->endEditing(true);
  datePickerView->setHidden(false);
  medicineDatePicker->datePickerMode = platform::UIDatePicker::Mode::date;
}

void MedicationSurveyViewController::doneAction() {
  const PickedDate picked = pickedDate(medicineDatePicker->date());
  datePickerView->setHidden(true);
  viewModel->pickDate(picked.text, picked.milliseconds);
  redrawAnswer();
}

void MedicationSurveyViewController::cancelBtnAction() { datePickerView->setHidden(true); }

void MedicationSurveyViewController::didSelectMedicine(platform::UIViewController&, const std::string& name,
                                                       const std::string& medicineId) {
  viewModel->pickMedicine(name, medicineId);
  // Drawn once the search has gone and this screen has appeared again, which resets Next.
  std::weak_ptr<MedicationSurveyViewController> weak = sharedAs<MedicationSurveyViewController>();
  platform::RunLoop::main().post([weak] {
    if (auto self = weak.lock()) self->redrawAnswer();
  });
}

float MedicationSurveyViewController::updateProgressLabel() {
  progressLbl->setText(progressText(questionCount, totalQues));
  return progressValue(questionCount, totalQues);
}

void MedicationSurveyViewController::backBtnAction() {
  if (isFromSideBar) return pushScene(*this, "Medications", "MedTakenViewController");
  returnToScene(*this, "Main", "HomeViewController");
}

void MedicationSurveyViewController::notificationBtnAction() {
  pushScene(*this, "Main", "NotificationsViewController");
}

void MedicationSurveyViewController::medicationListBtnAction() {
  auto list = platform::UIStoryboard::named("Medications")->instantiateViewController("MedicineListViewController");
  auto navigation = navigationController();
  if (!list || !navigation) return;
  list->modalPresentationStyle = platform::UIModalPresentationStyle::overFullScreen;
  navigation->present(list, true);
}

}  // namespace app
