#pragma once

#include <memory>

#include "platform/ui/controls/button.h"
#include "platform/ui/view.h"
#include "src/app/participant_header.h"

namespace app {

// The header of the data tab and the lab list: the menu button, the participant's avatar, name
// and welcome line as the home screens show them, and the bell. The lab list draws it under its
// own bar.
struct DataScreenHeader {
  std::shared_ptr<platform::UIView> background;
  std::shared_ptr<platform::UIButton> menuButton;
  std::shared_ptr<platform::UIButton> bellButton;
  ParticipantHeader participant;

  // Builds the header's views into `height` points of `root` from `top` down, its content on the
  // band's lower part (at the top of the screen the status bar takes the rest).
  static DataScreenHeader build(platform::UIView& root, platform::CGFloat height, platform::CGFloat top = 0);
  // The avatar's frame and shadow, then the stored name and photo.
  void fill() const { applyParticipantHeader(participant, 17); }
};

}  // namespace app
