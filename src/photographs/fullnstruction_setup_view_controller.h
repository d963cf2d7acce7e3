#pragma once

#include <memory>

#include "platform/ui/controls/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/view_controller.h"
#include "src/photographs/instructions_setup_model.h"
#include "src/base/unsent_words.h"

namespace app {

// The instruction pager: one topic at a time with its title, full description, time and picture.
// It pages through the first three topics, never past the end of the list.
class FullnstructionSetupViewController : public platform::UIViewController, public HoldsNoParticipantWords {
 public:
  static constexpr int kLastPage = 2;

  void loadView() override;
  void viewDidLoad() override;

  void backAction();
  void nextAction();
  void previousAction();
  void skipAction();

  std::shared_ptr<platform::UIImageView> titleImage;
  std::shared_ptr<platform::UILabel> titleLabel;
  std::shared_ptr<platform::UIButton> skipButton;
  std::shared_ptr<platform::UILabel> detailLabel;
  std::shared_ptr<platform::UIView> imagesView;
  std::shared_ptr<platform::UILabel> timeLabel;
  std::shared_ptr<platform::UIButton> previousButton;
  std::shared_ptr<platform::UIButton> nextButton;
  std::shared_ptr<platform::UIButton> backBtn;
  std::shared_ptr<InstructionsSetupModel> viewModel = std::make_shared<InstructionsSetupModel>();
  int index = 0;

 private:
  void setupPager();
  void showPage();
};

}  // namespace app
