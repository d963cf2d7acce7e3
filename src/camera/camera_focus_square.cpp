/*
 * Draws a fixed-size square around a touch and blinks its border with a layer animation. make
 * builds the view and prepares selectionBlink once; each blink shows the square and adds a copy of
 * that animation under the same key. BlinkEnd hides the square when an animation is reported as
 * finished.
 */
#include "src/camera/camera_focus_square.h"

namespace app {

using platform::CGPoint;
using platform::CGRect;
using platform::UIColor;

namespace {

constexpr double kSide = 100;

// The touch is the centre, so a touch at (200, 300) gives an origin of (150, 250).
CGRect squareAround(CGPoint touch) { return {touch.x - kSide / 2, touch.y - kSide / 2, kSide, kSide}; }

}  // namespace

// The blink's delegate: the platform holds it strongly, so it holds the square weakly.
class CameraFocusSquare::BlinkEnd : public platform::CAAnimationDelegate {
 public:
  explicit BlinkEnd(std::weak_ptr<CameraFocusSquare> square) : square_(std::move(square)) {}
  void animationDidStop(platform::CAAnimation&, bool finished) override {
    auto square = square_.lock();
    // A blink replaced by a newer one reports unfinished, and the square must stay up for the
    // newer one.
    if (!square || !finished) return;
    square->setAlpha(0);
    square->setHidden(true);
  }

 private:
  std::weak_ptr<CameraFocusSquare> square_;
};

std::shared_ptr<CameraFocusSquare> CameraFocusSquare::make(CGPoint touch) {
  // The constructor is private, out of reach of make_shared, hence the plain new.
  std::shared_ptr<CameraFocusSquare> square(new CameraFocusSquare(squareAround(touch)));
  square->setBackgroundColor(UIColor::clear());
  square->layer()->borderWidth = 2;
  square->layer()->borderColor = UIColor::orange();
  square->setAccessibilityIdentifier("focusSquare");
  // Needs the shared pointer above to exist already, since the delegate is given a weak pointer to
  // the square.
  square->setupBlinkAnimation();
  return square;
}

void CameraFocusSquare::setupBlinkAnimation() {
  selectionBlink = std::make_shared<platform::CABasicAnimation>("borderColor");
  selectionBlink->toValue = UIColor::white();
  selectionBlink->duration = 0.4;
  selectionBlink->repeatCount = 20;
  selectionBlink->delegate = std::make_shared<BlinkEnd>(sharedAs<CameraFocusSquare>());
}

void CameraFocusSquare::moveTo(CGPoint touch) { setFrame(squareAround(touch)); }

void CameraFocusSquare::blink() {
  setAlpha(1);
  setHidden(false);
  // The layer gets its own copy, as the phone's does, so the blink it replaces ends unfinished.
  layer()->add(std::make_shared<platform::CABasicAnimation>(*selectionBlink), kSelectionAnimation);
}

}  // namespace app
