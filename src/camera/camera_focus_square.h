#pragma once

#include <memory>
#include <string>

#include "platform/graphics/animation.h"
#include "platform/ui/view.h"

namespace app {

// The orange square that marks where the participant touched to focus. Its border blinks to
// white for eight seconds (0.4 s, twenty times); it hides only when a blink runs to its end.
class CameraFocusSquare : public platform::UIView {
 public:
  static constexpr const char* kSelectionAnimation = "selectionAnimation";

  static std::shared_ptr<CameraFocusSquare> make(platform::CGPoint touch);
  // Centres the square on the point.
  void moveTo(platform::CGPoint touch);
  // Shows the square and starts its blink again.
  void blink();

  std::shared_ptr<platform::CABasicAnimation> selectionBlink;

 private:
  class BlinkEnd;
  explicit CameraFocusSquare(platform::CGRect frame) : UIView(frame) {}
  void setupBlinkAnimation();
};

}  // namespace app
