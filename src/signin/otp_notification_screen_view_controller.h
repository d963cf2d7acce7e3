#pragma once

#include <memory>

#include "platform/ui/controls/button.h"
#include "platform/ui/label.h"
#include "platform/ui/view_controller.h"
#include "src/base/unsent_words.h"

namespace app {

// The notice that a code was sent, with the way on to code entry.
class OtpNotificationScreenViewController : public platform::UIViewController, public HoldsNoParticipantWords {
 public:
  void loadView() override;
  void viewDidLoad() override;

  void continueBtnAction();

  std::shared_ptr<platform::UIButton> continueButton;
  std::shared_ptr<platform::UILabel> InformationTextLabel;
};

}  // namespace app
