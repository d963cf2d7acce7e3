#pragma once

#include <vector>

#include <memory>

#include "platform/ui/controls/button.h"
#include "platform/ui/text/text_field.h"
#include "src/app/base_view_controller.h"
#include "src/components/sky_floating_label_text_field_with_icon.h"
#include "src/base/unsent_words.h"

namespace app {

// The study access-code gate, shown over sign-in until the participant has typed the code once.
class VelmSecurityKeyViewController : public BaseViewController, public platform::UITextFieldDelegate,
                                      public HoldsParticipantWords {
 public:
  void loadView() override;
  void viewDidLoad() override;
  // The code typed, until it is checked.
  std::vector<UnsentThing> unsentThings() const override;

  void submitBtnTapped();
  void textFieldDidBeginEditing(platform::UITextField& field) override;

  std::shared_ptr<SkyFloatingLabelTextFieldWithIcon> securityKeyTextField;
  std::shared_ptr<platform::UIButton> submitBtn;
};

// Whether the text is the study access code, character for character.
bool isStudyAccessCode(const std::optional<std::string>& text);

}  // namespace app
