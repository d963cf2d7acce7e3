// The camera scene: the live picture under a top bar (close, self-timer, flash, camera switch),
// the self-timer options, the countdown, the zoom slider and the shutter; the photograph panel
// with retake and use covers it all once a photograph is taken.

#include "platform/ui/gestures/gesture_recognizer.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"
#include "src/base/styling.h"
#include "src/camera/custom_camera_view_controller.h"

namespace app {

using platform::CGRect;
using platform::UIColor;

namespace {

// The frames below are laid out by hand on a canvas of 390 by 844, so a change here means checking
// each number that is not derived from it.
constexpr double kWidth = 390;
constexpr double kHeight = 844;

// Aspect fit shows the whole image undistorted, leaving empty margins where the shapes differ.
std::shared_ptr<platform::UIImageView> imageView(CGRect frame, const std::string& identifier) {
  auto view = std::make_shared<platform::UIImageView>(frame);
  view->setContentMode(platform::UIViewContentMode::scaleAspectFit);
  view->setAccessibilityIdentifier(identifier);
  return view;
}

// One self-timer option: its icon and a caption the participant taps.
std::shared_ptr<platform::UIView> timerOption(const std::shared_ptr<platform::UIImageView>& icon,
                                              const std::shared_ptr<platform::UIButton>& caption) {
  // The icon spans 4 to 32 and the caption 34 to 84, so the two fill the cell without overlapping.
  auto cell = std::make_shared<platform::UIView>(CGRect{0, 0, 84, 44});
  cell->addSubview(icon);
  cell->addSubview(caption);
  return cell;
}

}  // namespace

// Creates every view that wireActions and the camera's controls use through the members, so it has
// to run before them. Frames are set as the views are made; the stacking is decided by the list at
// the end.
void CustomCameraViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(CGRect{0, 0, kWidth, kHeight});
  root->setBackgroundColor(UIColor::black());
  setView(root);

  cameraOverLayView = std::make_shared<platform::UIView>(CGRect{0, 0, kWidth, kHeight});
  cameraOverLayView->setAccessibilityIdentifier("cameraOverLayView");
  cameraOverLayView->setBackgroundColor(UIColor::black());

  // Dark bands keep the controls readable over any picture.
  auto topBand = std::make_shared<platform::UIView>(CGRect{0, 0, kWidth, 100});
  topBand->setBackgroundColor(UIColor::white(0, 0.55));
  // Starts at 664 and is 180 high, ending at the bottom edge; the zoom slider and the shutter lie
  // within it.
  auto bottomBand = std::make_shared<platform::UIView>(CGRect{0, 664, kWidth, kHeight - 664});
  bottomBand->setBackgroundColor(UIColor::white(0, 0.55));
  closeBtn = makeButton(CGRect{12, 50, 76, 44}, "Close", "closeBtn");
  // Only a picture: it lies inside the frame of timerSelectionBtn, which has an empty title and is
  // added after it, so the button on top takes the touch.
  mSelectedTimerImage = imageView(CGRect{228, 56, 32, 32}, "mSelectedTimerImage");
  timerSelectionBtn = makeButton(CGRect{222, 50, 44, 44}, "", "timerSelectionBtn");
  flashBtn = makeButton(CGRect{276, 50, 44, 44}, "", "flashBtn");
  switchCameraBtn = makeButton(CGRect{326, 50, 56, 44}, "Flip", "switchCameraBtn");

  timer_off_image = imageView(CGRect{4, 8, 28, 28}, "timer_off_image");
  timer_three_seconds_image = imageView(CGRect{4, 8, 28, 28}, "timer_three_seconds_image");
  timer_ten_seconds_image = imageView(CGRect{4, 8, 28, 28}, "timer_ten_seconds_image");
  // The three captions share one frame because each is placed in its own cell, not on the screen.
  timerOffBtn_ = makeButton(CGRect{34, 0, 50, 44}, "Off", "timerOffBtn");
  timerThreeBtn_ = makeButton(CGRect{34, 0, 50, 44}, "3s", "timerThreeBtn");
  timerTenBtn_ = makeButton(CGRect{34, 0, 50, 44}, "10s", "timerTenBtn");
  // Three cells of 84 make the width of 252. The top edge, at 100, meets the bottom of the top
  // band.
  mTimerOptionsStackView = std::make_shared<platform::UIStackView>(CGRect{126, 100, 252, 44});
  mTimerOptionsStackView->setDistribution(platform::UIStackView::Distribution::fillEqually);
  mTimerOptionsStackView->setBackgroundColor(UIColor::white(0, 0.6));
  mTimerOptionsStackView->addArrangedSubview(timerOption(timer_off_image, timerOffBtn_));
  mTimerOptionsStackView->addArrangedSubview(timerOption(timer_three_seconds_image, timerThreeBtn_));
  mTimerOptionsStackView->addArrangedSubview(timerOption(timer_ten_seconds_image, timerTenBtn_));

  // Centred across the screen: 95 plus half of 200 is 195, half of 390.
  countLabel1 = makeLabel(CGRect{95, 340, 200, 120}, "", "countLabel1");
  countLabel1->setTextAlignment(platform::NSTextAlignment::center);
  countLabel1->setTextColor(UIColor::white());
  countLabel1->setFont(screenFont("Roboto-Bold", 96));

  mZoomSlider = std::make_shared<platform::UISlider>(CGRect{40, 680, 310, 31});
  mZoomSlider->setAccessibilityIdentifier("mZoomSlider");
  // The slider's range is fixed and may exceed the device's; zoomTo clamps the value, so past the
  // device's maximum the slider moves on while the zoom stays put.
  mZoomSlider->setMinimumValue(1);
  mZoomSlider->setMaximumValue(10);
  // startCapture compares this title with "Cancel", so the opening title must be a different one
  // for the first press to take a photograph.
  mTakePictureButton = makeButton(CGRect{110, 736, 170, 52}, "Take Picture", "mTakePictureButton");

  // A clear cover over everything below the top band, hidden at first. The controls in the band
  // stay outside its frame.
  disableFeatureViw = std::make_shared<platform::UIView>(CGRect{0, 100, kWidth, kHeight - 100});
  disableFeatureViw->setAccessibilityIdentifier("disableFeatureViw");
  disableFeatureViw->setBackgroundColor(UIColor::clear());
  disableFeatureViw->setHidden(true);

  demoView = std::make_shared<platform::UIView>(CGRect{16, 560, 358, 96});
  standardDevLbl = makeLabel(CGRect{8, 4, 342, 28}, "", "standardDevLbl");
  imgBrightLbl = makeLabel(CGRect{8, 34, 342, 28}, "", "imgBrightLbl");
  imgThreshHoldLbl = makeLabel(CGRect{8, 64, 342, 28}, "", "imgThreshHoldLbl");
  for (const auto& line : {standardDevLbl, imgBrightLbl, imgThreshHoldLbl}) demoView->addSubview(line);

  // Hidden until there is a photograph to show; hiding the panel hides its picture and both
  // buttons with it.
  mPreviewView = std::make_shared<platform::UIView>(CGRect{0, 0, kWidth, kHeight});
  mPreviewView->setAccessibilityIdentifier("mPreviewView");
  mPreviewView->setHidden(true);
  mPreviewImage = imageView(CGRect{0, 110, kWidth, 600}, "mPreviewImage");
  // The two buttons leave equal margins: the first starts at 24, and the second ends at 366, 24
  // short of the right edge.
  mPreviewRetake = makeButton(CGRect{24, 736, 150, 52}, "Retake", "mPreviewRetake");
  mPreviewUse = makeButton(CGRect{216, 736, 150, 52}, "Use Photo", "mPreviewUse");
  // The element type is spelled out because the list mixes image views and buttons, from which no
  // common type would be deduced.
  for (const auto& child : std::initializer_list<std::shared_ptr<platform::UIView>>{mPreviewImage, mPreviewRetake,
                                                                                     mPreviewUse}) {
    mPreviewView->addSubview(child);
  }

  // Later views lie above earlier ones, so this order matters. The bands come after the picture
  // but before the controls they back, disableFeatureViw after the slider and shutter it covers,
  // and mPreviewView last so that it hides everything.
  for (const auto& child : std::initializer_list<std::shared_ptr<platform::UIView>>{
           cameraOverLayView, topBand, bottomBand, mSelectedTimerImage, timerSelectionBtn, flashBtn, switchCameraBtn,
           mTimerOptionsStackView, countLabel1, mZoomSlider, mTakePictureButton, demoView, disableFeatureViw, closeBtn,
           mPreviewView}) {
    root->addSubview(child);
  }
}

// Dereferences the views without testing them, so loadView must have made them first.
void CustomCameraViewController::wireActions() {
  mPreviewView->setBackgroundColor(UIColor::black());
  mPreviewImage->setBackgroundColor(UIColor::black());
  styleButton(*mTakePictureButton, 26, appCyan(), UIColor::white());
  styleButton(*mPreviewRetake, 26, appNavy(), UIColor::white());
  styleButton(*mPreviewUse, 26, appCyan(), UIColor::white());
  demoView->setBackgroundColor(UIColor::white(0, 0.6));
  // The same icon toggleFlash shows for off, so the button starts out matching an unlit torch.
  flashBtn->setImage(platform::UIImage::named("Icon_ Flash"), platform::UIControlStateNormal);

  using platform::UIControlEventTouchUpInside;
  // Needs the screen to be owned by a shared pointer already, so this cannot run from its
  // constructor.
  auto self = sharedAs<CustomCameraViewController>();
  mTakePictureButton->addTarget(self, &CustomCameraViewController::takePicture, UIControlEventTouchUpInside);
  mPreviewRetake->addTarget(self, &CustomCameraViewController::retakeAction, UIControlEventTouchUpInside);
  mPreviewUse->addTarget(self, &CustomCameraViewController::useAction, UIControlEventTouchUpInside);
  closeBtn->addTarget(self, &CustomCameraViewController::cancelAction, UIControlEventTouchUpInside);
  switchCameraBtn->addTarget(self, &CustomCameraViewController::switchCameraAction, UIControlEventTouchUpInside);
  timerSelectionBtn->addTarget(self, &CustomCameraViewController::openCloseOption, UIControlEventTouchUpInside);
  // The actions hang on the captions alone; the icons beside them have no target.
  timerOffBtn_->addTarget(self, &CustomCameraViewController::disableTimerAction, UIControlEventTouchUpInside);
  timerThreeBtn_->addTarget(self, &CustomCameraViewController::threeSecTimerAction, UIControlEventTouchUpInside);
  timerTenBtn_->addTarget(self, &CustomCameraViewController::tenSecTimerAction, UIControlEventTouchUpInside);
  flashBtn->addTarget(self, &CustomCameraViewController::flashToggleAction, UIControlEventTouchUpInside);
  // Listens for changed values, not for the end of a touch, so the zoom can follow the thumb as it
  // is dragged.
  mZoomSlider->addTarget(self, &CustomCameraViewController::zoomChanged, platform::UIControlEventValueChanged);

  // The screen holds the view, the view its recognizers, and they their handlers; a strong pointer
  // in a handler would close that ring and the screen would never be freed.
  std::weak_ptr<CustomCameraViewController> weak = self;
  // Both recognizers sit on the picture view. The bands and controls are its siblings, not its
  // children, so a touch on those is not a touch on the picture.
  cameraOverLayView->addGestureRecognizer(std::make_shared<platform::UIPinchGestureRecognizer>(
      [weak](platform::UIGestureRecognizer&) {
        if (auto alive = weak.lock()) alive->pinchRecognized();
      }));
  cameraOverLayView->addGestureRecognizer(std::make_shared<platform::UITapGestureRecognizer>(
      [weak](platform::UIGestureRecognizer& tap) {
        // Measured in the picture view's own coordinates, the same view whose bounds focusAtTouch
        // divides by.
        if (auto alive = weak.lock()) alive->focusAtTouch(tap.location(alive->cameraOverLayView.get()));
      }));
}

}  // namespace app
