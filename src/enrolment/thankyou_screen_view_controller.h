#pragma once

#include <memory>
#include <string>

#include "platform/ui/controls/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "src/app/base_view_controller.h"
#include "src/base/unsent_words.h"

namespace app {

// The end of the screening: the review notice with the offer of photographs, or the back end's
// outcome message, with the way back to the study list for a disqualified participant.
class ThankyouScreenViewController : public BaseViewController, public HoldsNoParticipantWords {
 public:
  void loadView() override;
  void viewDidLoad() override;

  virtual void setupView();
  void yesBtnAction();
  void noBtnAction();
  void backBtnAction() {}

  std::shared_ptr<platform::UILabel> otherLbl;
  std::shared_ptr<platform::UILabel> thankuLbl;
  std::shared_ptr<platform::UIButton> backBtn;
  std::shared_ptr<platform::UIImageView> thankuImg;
  std::shared_ptr<platform::UIButton> yesBtn;
  std::shared_ptr<platform::UILabel> titleLbl;
  std::shared_ptr<platform::UIButton> noBtn;
  bool isShowPhotoSection = false;
  std::string messageStr;
  bool isDisqualified = false;
};

}  // namespace app
