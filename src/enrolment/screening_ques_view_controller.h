#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/controls/button.h"
#include "platform/ui/controls/progress_view.h"
#include "platform/ui/controls/slider.h"
#include "platform/ui/label.h"
#include "platform/ui/tables/table_view.h"
#include "src/app/question_step_screen.h"
#include "src/components/step_failure.h"
#include "src/enrolment/screening_ques_view_model.h"
#include "src/enrolment/screening_rows.h"

namespace app {

// The screening questionnaire: one question at a time from the back end, each answer posted as
// the participant moves on or back, ending on the screening outcome.
class ScreeningQuesViewController : public QuestionStepScreen, public ScreeningQuesDelegate {
 public:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void nextBtnAction();
  void previousBtnAction();
  void backBtnAction();

  void applyQuestionReply(std::int64_t questionCount, bool isLastQues, const std::string& message,
                          const std::string& information, std::int64_t totalQues, bool isDisqualified) override;
  void setNextButtonEnabled(bool enabled) override;
  // Shows "Question n of m" and answers n / m, or 0 while the total is unknown.
  float updateProgressLabel();

  std::shared_ptr<platform::UITableView> quesTableView;
  std::shared_ptr<platform::UILabel> titleLbl;
  std::shared_ptr<platform::UIButton> nextBtn;
  std::shared_ptr<platform::UIProgressView> progressView;
  std::shared_ptr<platform::UILabel> progressLbl;
  std::shared_ptr<platform::UIButton> previousBtn;
  std::shared_ptr<platform::UIButton> backBtn;
  std::shared_ptr<platform::UIView> scrollHidingView;
  std::shared_ptr<platform::UISlider> scrollSlider;
  std::shared_ptr<ScreeningQuesViewModel> viewModel = std::make_shared<ScreeningQuesViewModel>();
  std::shared_ptr<ScreeningRows> screeningRows = std::make_shared<ScreeningRows>(viewModel);
  std::int64_t questionCount = 1;
  std::int64_t totalQues = 0;
  std::optional<bool> isLastQues;
  std::optional<std::string> message;
  std::optional<std::string> information;
  std::optional<bool> isDisqualified;

 protected:
  std::optional<std::string> questionWithUnsentAnswer() const override {
    const auto& question = viewModel->question;
    return question.unsent.isGiven() ? std::optional(question.questListData) : std::nullopt;
  }
  QuestionnaireStepKeys& stepKeysOnScreen() const override { return viewModel->stepKeys; }

 private:
  void setupView();
  void setupTableView();
  void loadFirstQuestion();
  // Reads where the study stands before any question is offered: a screening the server holds
  // as decided (handed in with its reply lost, then opened again) shows its outcome, as the study
  // list would lead, and no step of it stays told as lost; an open one asks for the question on
  // screen.
  void readStandingThenAsk();
  void showConflict(const std::string& reason);
  // False when no study is chosen: the participant is told and nothing is sent. A step that
  // records goes by `takeStep`: after a step in doubt, only once a read shows the question it left.
  bool fetchQuestion(const std::string& forward);
  void sendQuestionStep(const std::string& studyId, const std::string& forward);
  // The read of where the screening stands: its opening call.
  WhereItStands<ScreeningQuesViewController, ScreenQuesDataModel> whereItStands(const std::string& studyId);
  // The step's completion: a failure's alert (or signing out), or the question shown. A
  // `recordingStep` (an answer moving on or back, not a read) that failed without the back end's
  // reason is told lost until a read settles it.
  void handleQuestionResult(const std::optional<std::string>& message, std::optional<std::int64_t> code,
                            const std::optional<ScreenQuesDataModel>& reply, bool recordingStep);
  ScreeningQuesViewModel::QuestionCompletion questionResultHandler(bool recordingStep);
  void showQuestionResult(const QuesDataClass& step);
  void showOutcome(const std::string& outcomeMessage, bool disqualified);
  void layoutScrollIndicator();
  void scrollIndicatorMoved(double offset);
  void titleNextButton();

  // Set while the answer to the last question is on its way: its reply ends the screening.
  bool isSubmitting_ = false;
  StepToldLost stepToldLost_;
};

}  // namespace app
