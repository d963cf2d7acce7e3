#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/controls/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "src/app/base_view_controller.h"
#include "src/app/side_bar_view_controller.h"
#include "src/base/unsent_words.h"

namespace app {

// The start of the affected-area road: a greeting card with the participant's photograph and
// name, and the button that opens the body map.
class CameraViewController : public BaseViewController, public SideBarViewControllerDelegate,
                             public HoldsNoParticipantWords {
 public:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void didSelectSideMenuItem(const std::optional<std::string>& row) override;

  void setupView();
  void sideMenuBtnAction();
  void nextBtnAction();
  void notificationBtnAction();

  std::shared_ptr<platform::UIImageView> userImageView;
  std::shared_ptr<platform::UILabel> usernameLbl;
  std::shared_ptr<platform::UIView> imageShadowView;
  std::shared_ptr<platform::UILabel> welcomeLbl;
  std::shared_ptr<platform::UIView> bgView;
  std::shared_ptr<platform::UILabel> subHeadingLbl;
  std::shared_ptr<platform::UIButton> nextBtnOutlt;
  std::shared_ptr<platform::UIButton> sideMenuBtn;
  std::shared_ptr<platform::UIButton> notificationBtn;
};

}  // namespace app
