#pragma once

#include <memory>

#include "platform/ui/controls/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/view.h"
#include "platform/ui/view_controller.h"
#include "src/app/side_bar_view_controller.h"

namespace app {

// The header of the data tab and the lab list: the menu button, the avatar in its shadow view,
// the welcome line and the participant's name, and the bell.
struct ScreenHeader {
  std::shared_ptr<platform::UIView> background;
  std::shared_ptr<platform::UIButton> menuButton;
  std::shared_ptr<platform::UIButton> bellButton;
  std::shared_ptr<platform::UIView> imageShadowView;
  std::shared_ptr<platform::UIImageView> userImageView;
  std::shared_ptr<platform::UILabel> welcomeLbl;
  std::shared_ptr<platform::UILabel> usernameLbl;

  // Builds the header's views into the top `height` points of `root`.
  static ScreenHeader build(platform::UIView& root, platform::CGFloat height);
  // The round avatar with its shadow, then the stored name and photo: without a stored
  // "userName" the name and photo stay as built; an empty "imageURL" shows "childDP".
  void fill() const;
};

// The menu button's action: notes "SIDE_BAR_OPEN" and presents the side menu, without
// animation, from the screen's navigation controller, with `delegate` hearing the tapped row.
void presentSideMenu(platform::UIViewController& screen, std::weak_ptr<SideBarViewControllerDelegate> delegate);

}  // namespace app
