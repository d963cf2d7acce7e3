#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/controls/activity_indicator_view.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "src/app/base_view_controller.h"
#include "src/network/records/eczema_survey_data_model.h"
#include "src/base/unsent_words.h"

namespace app {

// Thanks the participant after a survey and, once the task list is read, offers the next
// current survey.
class SurveyThankyouViewController : public BaseViewController, public HoldsNoParticipantWords {
 public:
  // How long the screen waits before it looks up the task list.
  static constexpr double kLookupDelay = 2.0;

  void loadView() override;
  void viewDidLoad() override;

  // Storyboard actions.
  void yesBtnAction() { openNextSurvey(); }
  void noBtnAction();
  // Kept for the hidden back button; it does nothing.
  void backBtnAction() {}

  void setupThankYou();
  void chooseNextSurvey();
  void openNextSurvey();

  std::shared_ptr<platform::UILabel> otherLbl;
  std::shared_ptr<platform::UILabel> thankuLbl;
  std::shared_ptr<platform::UIButton> backBtn;
  std::shared_ptr<platform::UIImageView> thankuImg;
  std::shared_ptr<platform::UIButton> yesBtn;
  std::shared_ptr<platform::UILabel> titleLbl;
  std::shared_ptr<platform::UIButton> noBtn;
  std::shared_ptr<platform::UIActivityIndicatorView> activityIndicator;
  std::string messageStr;
  std::vector<SurveyList> taskList;
  std::optional<SurveyList> nextSurvey;

 private:
  void lookUpTaskList();
  void taskListFailed(const std::string& errorText);
  // Ends the waiting phase; without a survey to offer the button goes.
  void stopWaiting(bool offerNext);
};

}  // namespace app
