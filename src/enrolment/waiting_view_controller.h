#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/controls/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "src/app/base_view_controller.h"
#include "src/enrolment/patient_approval_view_model.h"
#include "src/network/records/approval_data_model.h"
#include "src/base/unsent_words.h"

namespace app {

// The wait for the study team's decision: waiting with Refresh, enrolled with Continue into the
// consent, or not eligible with only the way back to the study list.
class WaitingViewController : public BaseViewController, public HoldsNoParticipantWords {
 public:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  virtual void setupView();
  virtual void fetchApprovalStatus();
  void refreshBtnAction();
  void noBtnAction();
  void backToStudyBtnAction();
  void backBtnAction() {}

  std::shared_ptr<platform::UIButton> goToStudyBtn;
  std::shared_ptr<platform::UILabel> thankuLbl;
  std::shared_ptr<platform::UIButton> backBtn;
  std::shared_ptr<platform::UIButton> refreshBtn;
  std::shared_ptr<platform::UIImageView> thankuImg;
  std::shared_ptr<platform::UILabel> titleLbl;
  std::shared_ptr<platform::UIButton> noBtn;
  std::string messageStr;
  bool isNotRefresh = false;
  PatientApprovalViewModel viewModel;

 private:
  // The status request's completion: an alert for a message, one of the three states otherwise.
  void applyApprovalStatus(const std::optional<std::string>& message, const std::optional<ApprovalDataClass>& reply);
};

}  // namespace app
