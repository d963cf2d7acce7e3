#pragma once

#include <memory>

#include "platform/ui/controls/button.h"
#include "platform/ui/label.h"
#include "platform/ui/text/text_view.h"
#include "platform/ui/view_controller.h"
#include "src/base/unsent_words.h"

namespace app {

// How to take the screening photographs, before the participant picks the body areas.
class PhotoSubmission1ViewController : public platform::UIViewController, public HoldsNoParticipantWords {
 public:
  // The five instructions as the screen shows them.
  static const char* const instructions;

  void loadView() override;
  void viewDidLoad() override;

  void backBtnAction();
  void continueBtnAction();

  std::shared_ptr<platform::UITextView> contentLbl;
  std::shared_ptr<platform::UIButton> backBtn;
  std::shared_ptr<platform::UIButton> continueBtn;
  std::shared_ptr<platform::UILabel> titleLbl;
};

}  // namespace app
