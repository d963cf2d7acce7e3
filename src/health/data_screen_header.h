#pragma once

#include <memory>

#include "platform/ui/controls/button.h"
#include "platform/ui/view.h"
#include "src/app/participant_header.h"

namespace app {

// The header of the data tab and the lab list: the menu button, the participant's avatar, name
// and welcome line as the home screens show them, and the bell.
struct DataScreenHeader {
  std::shared_ptr<platform::UIView> background;
  std::shared_ptr<platform::UIButton> menuButton;
  std::shared_ptr<platform::UIButton> bellButton;
  ParticipantHeader participant;

  // Builds the header's views into the top `height` points of `root`.
  static DataScreenHeader build(platform::UIView& root, platform::CGFloat height);
  // The avatar's frame and shadow, then the stored name and photo.
  void fill() const { applyParticipantHeader(participant, 17); }
};

}  // namespace app
