#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/tables/table_view.h"
#include "src/network/reply_callbacks.h"
#include "src/network/web_api_type.h"
#include "src/components/open_end_table_view_cell.h"
#include "src/surveys/scale_table_view_cell.h"
#include "src/surveys/step_slider_table_view_cell.h"
#include "src/network/records/survey_data_model.h"
#include "src/components/survey_question_state.h"

namespace app {

// How the survey engine reports to its screen.
class SurveyQuesDelegate {
 public:
  virtual ~SurveyQuesDelegate() = default;
  // A step was accepted: the question's number, whether it is the last, the reply's message and
  // information text, the number of questions and of questions left blank.
  virtual void applyQuestionReply(std::int64_t questionCount, bool isLastQues, const std::string& message,
                                  const std::string& information, std::int64_t totalQues,
                                  std::int64_t skipCount) = 0;
  virtual void setAnswered(bool answered) = 0;
  // The choice just picked on the yes/no question of a one-question survey.
  virtual void checkBloodDrawAnswer(const std::string& choice) = 0;
};

// The engine behind the survey screen: it posts each step, installs the question of the reply,
// serves the question table and records the answer from taps and cell reports.
class SurveyViewModel : public platform::UITableViewDataSource,
                        public platform::UITableViewDelegate,
                        public ScaleTableViewCellDelegate,
                        public StepSliderTableViewCellDelegate,
                        public OpenEndTableViewCellDelegate,
                        public std::enable_shared_from_this<SurveyViewModel> {
 public:
  // An error text, or none after a good step.
  using Completion = std::function<void(std::optional<std::string>)>;

  // Post the answer on screen with the direction ("NONE", "TRUE" or "FALSE") and take the next
  // step; the completion runs once per request, on the main queue.
  void saveSurveyAnswer(const std::string& surveyId, const std::string& direction, Completion completion);
  void saveFlareSurveyAnswer(const std::string& surveyId, const std::string& direction, Completion completion);

  // Table data source and delegate.
  int numberOfRowsInSection(platform::UITableView& table, int section) override;
  std::shared_ptr<platform::UITableViewCell> cellForRowAt(platform::UITableView& table,
                                                          platform::IndexPath indexPath) override;
  platform::CGFloat heightForRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;
  void didSelectRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;
  void scrollViewDidScroll(platform::UIScrollView& scrollView) override;

  // Cell reports.
  void blankTextDidEndEditing(OpenEndTableViewCell& cell, const std::string& text) override;
  void blankTextWasRefused(OpenEndTableViewCell& cell) override;
  void stepDidChange(const std::string& value) override;
  void scaleValueDidChange(const std::string& value) override;

  std::function<void(platform::CGFloat)> handleScroll = [](platform::CGFloat) {};
  std::weak_ptr<SurveyQuesDelegate> delegate;
  SurveyQuestionState question;

 private:
  using Decoder = void (*)(const ReplyBody&, const ReplyResponse&, const ReplyFailure&,
                           const ModelCallback<SurveyDataModel>&);
  void submitAnswer(const std::string& surveyId, const std::string& direction, Completion completion,
                    WebApiType (*route)(TextParameters), Decoder decoder);
  void applySurveyReply(const std::optional<SurveyDataModel>& model, const std::optional<std::string>& errorText,
                        const Completion& completion);
  void reportAnswered();
  std::shared_ptr<platform::UITableViewCell> choiceCell(platform::UITableView& table, platform::IndexPath indexPath,
                                                        const SurveyRowLook& look);
};

}  // namespace app
