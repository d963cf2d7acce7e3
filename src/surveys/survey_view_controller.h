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
#include "src/base/task_launch.h"
#include "src/components/step_failure.h"
#include "src/surveys/survey_table_source.h"
#include "src/surveys/survey_view_model.h"

namespace app {

// One study survey, answered one question at a time in a dialogue with the back end: each step
// posts the answer on screen with a direction and shows what the reply brings next.
class SurveyViewController : public QuestionStepScreen, public SurveyQuesDelegate, public TaskLaunchTarget {
 public:
  // The task lists open a survey by its id and title, on the flare road for a flare task.
  void prepareForTask(const TaskLaunchValues& values) override;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  // Storyboard actions.
  void nextBtnAction() { nextAction(); }
  void continueBtnAction() { continueAction(); }
  void previousBtnAction() { previousAction(); }
  void backBtnAction();

  void setupViews();
  void loadSurvey();
  void setupTableView();
  void sendFlareAnswer(const std::string& direction);
  void sendAnswer(const std::string& direction);
  // Writes the counter and answers the share of questions reached (0 without a total).
  float updateProgress();
  void setupScrollSlider();
  void updateScrollSlider(platform::CGFloat offset);
  void nextAction();
  void continueAction();
  void previousAction();

  // What the engine reports.
  void applyQuestionReply(std::int64_t questionCount, bool isLastQues, const std::string& message,
                          const std::string& information, std::int64_t totalQues, std::int64_t skipCount) override;
  void setAnswered(bool answered) override;
  void checkBloodDrawAnswer(const std::string& choice) override;

  std::shared_ptr<platform::UITableView> quesTableView;
  std::shared_ptr<platform::UILabel> titleLbl;
  std::shared_ptr<platform::UIButton> nextBtn;
  std::shared_ptr<platform::UIProgressView> progressView;
  std::shared_ptr<platform::UILabel> progressLbl;
  std::shared_ptr<platform::UIButton> previousBtn;
  std::shared_ptr<platform::UILabel> informativeLbl;
  std::shared_ptr<platform::UIButton> continueBtn;
  std::shared_ptr<platform::UIView> scrollHidingView;
  std::shared_ptr<platform::UISlider> scrollSlider;
  std::shared_ptr<platform::UIButton> backBtn;
  std::shared_ptr<SurveyViewModel> viewModel = std::make_shared<SurveyViewModel>();
  std::shared_ptr<SurveyTableSource> tableSource = std::make_shared<SurveyTableSource>(viewModel);
  std::int64_t questionCount = 1;
  std::int64_t totalQues = 0;
  std::optional<bool> isLastQues;
  std::optional<std::string> message;
  std::optional<std::string> information;
  std::string surveyId;
  bool isFlare = false;
  std::string surveyTitle;
  std::int64_t skipCount = 0;
  std::optional<bool> isAnswred;
  bool moveToHomeScreen = false;
  bool isBackPress = false;
  // A question or information page has arrived since the screen opened.
  bool hasShownStep = false;

 protected:
  bool holdsRefusedText() const override { return viewModel->question.hasRefusedText; }
  std::optional<std::string> questionWithUnsentAnswer() const override {
    const auto& question = viewModel->question;
    return question.unsent.isGiven() ? std::optional(question.questListData) : std::nullopt;
  }
  QuestionnaireStepKeys& stepKeysOnScreen() const override { return viewModel->stepKeys; }

 private:
  // Hands a field's text to the question on screen; false when the field refused it, after
  // saying why.
  bool settleTypedAnswer();
  void sendStep(const std::string& direction);
  // Posts to the flare call or the scheduled one; the rest is the same. A step that records goes
  // by `takeStep`: after a step in doubt, only once a read shows the question it left.
  void postStep(const std::string& direction, bool flare);
  void sendStepNow(const std::string& direction, bool flare);
  // The read of where the survey stands: its opening call.
  WhereItStands<SurveyViewController, SurveyDataModel> whereItStands(bool flare);
  // Shows what a reply brings; `records`: it answers a step, not a read.
  void installReply(const SurveyDataModel& reply, bool records);
  void stepFinished(const std::optional<std::string>& errorText);
  // `recordingStep`: the request recorded an answer (Next, Previous, Continue), not a read.
  void stepFailed(const RequestFailure& failure, bool recordingStep);
  // The failed step's alert. Before any question has arrived there is no question to show
  // under it: the counter goes, and its Retry asks for the first question again.
  void showStepFailure(const std::string& title);
  void checkEndOfSurvey(const std::string& replyMessage);
  void showQuestionViews();
  void showComeBackAlert();
  void leave();
  void setNextTitle();

  // A step told lost whose transfer failed, until the next question the back end shows settles it.
  StepToldLost stepToldLost_;
  // Whether the reply being installed answers a step (Next, Previous, Continue) rather than a read
  // of where the survey stands: only a step sent from the last question ends the survey.
  bool replyAnswersStep_ = false;
};

}  // namespace app
