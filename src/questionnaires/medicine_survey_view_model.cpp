#include "src/questionnaires/medicine_survey_view_model.h"

#include "src/network/data_view_model.h"
#include "src/components/step_failure.h"

namespace app {

void MedicineSurveyViewModel::submitMedicationAnswer(const std::shared_ptr<platform::UIViewController>& screen,
                                                     const std::string& taskId, const std::string& studyId,
                                                     const std::string& forward, const std::string& medicationId,
                                                     Completion completion, bool withLoader) {
  submitAnswer(screen, MedicationRoad::task, taskId, studyId, forward, medicationId, "", std::move(completion),
               withLoader);
}

void MedicineSurveyViewModel::submitNewMedicationAnswer(const std::shared_ptr<platform::UIViewController>& screen,
                                                        const std::string& taskId, const std::string& studyId,
                                                        const std::string& forward, const std::string& medicationId,
                                                        const std::string& medicationType, Completion completion,
                                                        bool withLoader) {
  submitAnswer(screen, MedicationRoad::medicationType, taskId, studyId, forward, medicationId, medicationType,
               std::move(completion), withLoader);
}

void MedicineSurveyViewModel::submitFlareMedicationAnswer(const std::shared_ptr<platform::UIViewController>& screen,
                                                          const std::string& taskId, const std::string& studyId,
                                                          const std::string& forward, const std::string& medicationId,
                                                          Completion completion, bool withLoader) {
  submitAnswer(screen, MedicationRoad::flare, taskId, studyId, forward, medicationId, "", std::move(completion),
               withLoader);
}

WebApiType MedicineSurveyViewModel::stepCall(MedicationRoad road, const std::string& taskId,
                                             const std::string& studyId, const std::string& forward,
                                             const std::string& medicationId, const std::string& medicationType) {
  switch (road) {
    case MedicationRoad::medicationType:
      return WebApiType::FetchAllNewMedQuest(
          question.composeBody(taskId, studyId, forward, medicationId, medicationType));
    case MedicationRoad::flare:
      return WebApiType::FetchFlareAllMedQuest(
          question.composeBody(taskId, studyId, forward, medicationId, std::nullopt));
    case MedicationRoad::task:
      break;
  }
  return WebApiType::FetchAllMedQuest(question.composeBody(taskId, studyId, forward, medicationId, std::nullopt));
}

DecodeFunction<MedicationSurveyDataModel> MedicineSurveyViewModel::replyDecoder(MedicationRoad road) {
  switch (road) {
    case MedicationRoad::medicationType:
      return &DataViewModel::decodeNewMedicationAnswerReply;
    case MedicationRoad::flare:
      return &DataViewModel::decodeFlareMedicationAnswerReply;
    case MedicationRoad::task:
      break;
  }
  return &DataViewModel::decodeMedicationAnswerReply;
}

std::string MedicineSurveyViewModel::answerGiven() {
  const TextParameters body = question.composeBody("", "", "", "", std::nullopt);
  return body.at("answer") + '\n' + body.at("answerDescription");
}

std::optional<std::int64_t> MedicineSurveyViewModel::questionNumberOf(const MedicationSurveyDataModel& model) {
  const MedicationSurveyModel& step = model.data;
  if (!step.message.value_or("").empty()) return std::nullopt;
  // The screen numbers a question by its position, which a reply always gives as a number.
  const auto& asked = step.medicationQuestions;
  return asked ? asked->indexValue.value_or(0) : 0;
}

// Nothing of the answer is logged: the router notes the call, and the body stays private.
void MedicineSurveyViewModel::submitAnswer(const std::shared_ptr<platform::UIViewController>& screen,
                                           MedicationRoad road, const std::string& taskId, const std::string& studyId,
                                           const std::string& forward, const std::string& medicationId,
                                           const std::string& medicationType, Completion completion,
                                           bool withLoader) {
  std::weak_ptr<MedicineSurveyViewModel> weak = weak_from_this();
  requestForScreen<platform::UIViewController, MedicationSurveyDataModel>(
      screen, stepCall(road, taskId, studyId, forward, medicationId, medicationType), replyDecoder(road),
      [weak, completion](platform::UIViewController&, const MedicationSurveyDataModel& reply) {
        if (auto self = weak.lock()) self->stepKeys.replyArrived();
        completion(std::nullopt, reply);
      },
      [completion](platform::UIViewController&, const RequestFailure& failure) { completion(failure, std::nullopt); },
      {.offlineTitle = std::nullopt,
       .loaderLabel = withLoader ? std::optional<std::string>("Loading") : std::nullopt,
       .submission = stepKeys.submission()});
}

void MedicineSurveyViewModel::applyMedicationReply(const MedicationSurveyDataModel& model) {
  const MedicationSurveyModel& step = model.data;
  question.applyStep(step);
  if (auto screen = delegate.lock()) {
    const auto& asked = step.medicationQuestions;
    screen->showMedicationQuestion(question.questionId.value_or(0), question.isLastQues == true,
                                   step.message.value_or(""), step.information.value_or(""),
                                   std::to_string(question.indexQues), step.totalQuestions.value_or(0),
                                   step.isDisqualified == true, !asked || asked->previousEnbaled.value_or(true));
  }
}

void MedicineSurveyViewModel::replyFailed() { question.settle(); }

void MedicineSurveyViewModel::reportAnswered() { reportNextEnabled(question.isAnswered); }

void MedicineSurveyViewModel::reportNextEnabled(std::optional<bool> enabled) {
  if (!enabled) return;
  if (auto screen = delegate.lock()) screen->setNextButtonEnabled(*enabled);
}

void MedicineSurveyViewModel::selectRow(std::size_t row) {
  question.tapRow(row);
  reportNextEnabled(question.isAnswered);
}

void MedicineSurveyViewModel::blankTextEnded(const std::string& text) {
  reportNextEnabled(question.textDidEndEditing(text));
}

void MedicineSurveyViewModel::frequencyChanged(const std::string& text, const std::string& count,
                                               const std::string& interval) {
  reportNextEnabled(question.frequencyDidChange(text, count, interval));
}

void MedicineSurveyViewModel::valueEnded(const std::string& text) {
  reportNextEnabled(question.valueDidEndEditing(text));
}

void MedicineSurveyViewModel::dateAsked() { reloadScreen("DATE"); }

void MedicineSurveyViewModel::frequencyUnitAsked() { reloadScreen("FREQUENCY"); }

void MedicineSurveyViewModel::valueUnitAsked() {
  if (auto type = question.valueUnitListType()) reloadScreen(*type);
}

void MedicineSurveyViewModel::searchAsked() { reloadScreen("SEARCH"); }

void MedicineSurveyViewModel::pickUnit(const std::string& unit) {
  question.pickUnit(unit);
}

void MedicineSurveyViewModel::pickDate(const std::string& dateText, const std::string& milliseconds) {
  question.pickDate(dateText, milliseconds);
}

void MedicineSurveyViewModel::pickMedicine(const std::string& name, const std::string& medicineId) {
  question.pickMedicine(name, medicineId);
}

}  // namespace app
