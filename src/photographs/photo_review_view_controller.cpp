/*
 * Shows one photograph in a panel over a dimmed background and reports a retake to the screen that
 * opened it. The opener calls preparePhotoReview before the view loads; loadView then builds the
 * views in code, and viewDidLoad wires the buttons and has setupUI copy the values into them. Both
 * buttons close the screen, Retake after passing photoIndex to the delegate.
 */
#include "src/photographs/photo_review_view_controller.h"

#include "platform/ui/packages/remote_image_loader.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"

namespace app {

using platform::CGRect;

void PhotoReviewViewController::loadView() {
  // The frames are fixed for a 390 by 844 layout. The panel, 358 wide at 16, leaves 16 on its
  // right; inside it the buttons, 155 wide at 16 and 187, leave 16 between them and 16 at the
  // edge.
  auto root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  root->setBackgroundColor(platform::UIColor(0, 0, 0, 0.6));
  setView(root);
  mReviewView = std::make_shared<platform::UIView>(CGRect{16, 120, 358, 600});
  mReviewView->setBackgroundColor(platform::UIColor::white());
  mTitle = makeLabel(CGRect{16, 12, 326, 28}, "Photo Review", "mTitle");
  mTitle->setTextColor(appNavy());
  mPhotoName = makeLabel(CGRect{16, 44, 326, 28}, "", "mPhotoName");
  mPhotoName->setTextColor(appNavy());
  mPhoto = std::make_shared<platform::UIImageView>(CGRect{16, 80, 326, 400});
  // Has the same frame as mPhoto and is added after it, so the zoomable picture lies on top.
  zoomView = std::make_shared<platform::ImageZoomView>(CGRect{16, 80, 326, 400});
  zoomView->setAccessibilityIdentifier("zoomView");
  descriptionLbl = makeLabel(CGRect{16, 486, 326, 24}, "", "descriptionLbl");
  mRetakeButton = makeButton(CGRect{16, 528, 155, 52}, "Retake", "mRetakeButton");
  mOKButton = makeButton(CGRect{187, 528, 155, 52}, "OK", "mOKButton");
  for (const auto& button : {mRetakeButton, mOKButton}) {
    button->setBackgroundColor(appCyan());
    button->layer()->cornerRadius = 8;
  }
  for (const std::shared_ptr<platform::UIView>& child : std::initializer_list<std::shared_ptr<platform::UIView>>{
           mTitle, mPhotoName, mPhoto, zoomView, descriptionLbl, mRetakeButton, mOKButton}) {
    mReviewView->addSubview(child);
  }
  root->addSubview(mReviewView);
}

void PhotoReviewViewController::viewDidLoad() {
  platform::UIViewController::viewDidLoad();
  auto self = sharedAs<PhotoReviewViewController>();
  mOKButton->addTarget(self, &PhotoReviewViewController::okAction, platform::UIControlEventTouchUpInside);
  mRetakeButton->addTarget(self, &PhotoReviewViewController::retakeAction, platform::UIControlEventTouchUpInside);
  // Comes before setupUI, which may display an image in the zoom view at once.
  zoomView->setup();
  setupUI();
}

void PhotoReviewViewController::preparePhotoReview(const PhotoReviewValues& values) {
  showingImage = values.showingImage;
  showingImageURL = values.showingImageURL;
  showRetakeButton = values.showRetakeButton;
  photoName = values.photoName;
  photoIndex = values.photoIndex;
  delegate = values.delegate;
}

void PhotoReviewViewController::setupUI() {
  mReviewView->layer()->cornerRadius = 10;
  mReviewView->setClipsToBounds(true);
  // The address wins when both are set; showingImage is then not used.
  if (showingImageURL) {
    // Held weakly so that a slow download does not keep the zoom view alive after the screen has
    // closed.
    std::weak_ptr<platform::ImageZoomView> weakZoom = zoomView;
    platform::RemoteImageLoader::shared().setImage(
        mPhoto, showingImageURL, nullptr,
        [weakZoom](std::shared_ptr<platform::UIImage> image, std::optional<std::string>) {
          auto zoom = weakZoom.lock();
          // An address that gives no image leaves the view empty.
          if (zoom && image) zoom->display(image);
        });
  } else if (showingImage) {
    zoomView->display(showingImage);
  }
  mPhotoName->setFont(screenFont("Roboto-Medium", 18));
  descriptionLbl->setFont(screenFont("Roboto-Regular", 16));
  descriptionLbl->setTextColor(appNavy());
  mPhotoName->setText(photoName);
  descriptionLbl->setText("");
  mRetakeButton->setHidden(!showRetakeButton);
}

void PhotoReviewViewController::okAction() { dismiss(false); }

void PhotoReviewViewController::retakeAction() {
  // The delegate is told before the dismissal, so whatever it presents in answer has to wait until
  // this screen is gone, as PhotoRetakeViewController does. If the delegate no longer exists, the
  // screen just closes.
  if (auto listener = delegate.lock()) listener->retakePhoto(photoIndex);
  dismiss(false);
}

}  // namespace app
