#pragma once

#include <memory>

#include "platform/ui/controls/button.h"
#include "platform/ui/label.h"
#include "platform/ui/view_controller.h"
#include "src/base/unsent_words.h"

namespace app {

// Greets a participant whose chosen study may start screening, and leads into the screening.
class WelcomeToStudyViewController : public platform::UIViewController, public HoldsNoParticipantWords {
 public:
  void loadView() override;
  void viewDidLoad() override;

  void proceedBtnAction();
  void backBtnAction();
  void openScreeningQuestions();

  std::shared_ptr<platform::UILabel> titleLbl;
  std::shared_ptr<platform::UIButton> proceedBtn;
  std::shared_ptr<platform::UILabel> infoLbl;
  std::shared_ptr<platform::UIButton> backBtn;

 private:
  void setupUI();
};

}  // namespace app
