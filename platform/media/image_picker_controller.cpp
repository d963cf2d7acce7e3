#include "platform/media/image_picker_controller.h"

#include <mutex>

#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/graphics/image_context.h"
#include "platform/media/camera_feed.h"

namespace platform {
namespace {

using Source = UIImagePickerControllerSourceType;

struct PickerSources {
  std::mutex mutex;
  std::set<Source> available{Source::photoLibrary, Source::camera, Source::savedPhotosAlbum};
  std::shared_ptr<UIImage> libraryImage;
};

PickerSources& sources() {
  static PickerSources shared;
  return shared;
}

// The centre square of the picture, as the picker's editor crops by default.
std::shared_ptr<UIImage> squareCrop(const UIImage& image) {
  const CGSize size = image.size();
  const CGFloat side = std::min(size.width, size.height);
  UIGraphicsBeginImageContextWithOptions({side, side}, true, image.scale());
  image.draw(CGRect{{(side - size.width) / 2, (side - size.height) / 2}, size});
  auto cropped = UIGraphicsGetImageFromCurrentImageContext();
  UIGraphicsEndImageContext();
  return cropped;
}

}  // namespace

UIImagePickerController::UIImagePickerController() = default;

bool UIImagePickerController::isSourceTypeAvailable(Source type) {
  std::lock_guard lock(sources().mutex);
  return sources().available.contains(type);
}

void UIImagePickerController::setAvailableSourceTypes(std::set<Source> types) {
  std::lock_guard lock(sources().mutex);
  sources().available = std::move(types);
}

void UIImagePickerController::setLibraryImage(std::shared_ptr<UIImage> image) {
  std::lock_guard lock(sources().mutex);
  sources().libraryImage = std::move(image);
}

void UIImagePickerController::resetSources() {
  std::lock_guard lock(sources().mutex);
  sources().available = {Source::photoLibrary, Source::camera, Source::savedPhotosAlbum};
  sources().libraryImage.reset();
}

void UIImagePickerController::setSourceType(Source type) {
  if (!isSourceTypeAvailable(type)) {
    Log::error("UIImagePickerController: source type not available; kept the previous one");
    return;
  }
  sourceType_ = type;
}

void UIImagePickerController::setCameraOverlayView(std::shared_ptr<UIView> overlay) {
  if (overlay_) overlay_->removeFromSuperview();
  overlay_ = std::move(overlay);
  if (overlay_ && isViewLoaded()) view()->addSubview(overlay_);
}

void UIImagePickerController::loadView() {
  auto root = std::make_shared<UIView>(CGRect{0, 0, 390, 844});
  root->setBackgroundColor(UIColor::black());
  setView(root);
  livePicture_ = std::make_shared<UIImageView>(root->bounds());
  livePicture_->setContentMode(UIViewContentMode::scaleAspectFill);
  livePicture_->layer()->masksToBounds = true;
  root->addSubview(livePicture_);
  if (overlay_) root->addSubview(overlay_);
}

void UIImagePickerController::viewWillAppear(bool animated) {
  UIViewController::viewWillAppear(animated);
  const bool camera = sourceType_ == Source::camera;
  auto frame = camera ? CameraFeed::shared().currentFrame() : nullptr;
  livePicture_->setImage(frame ? UIImage::withCGImage(frame) : nullptr);
  livePicture_->setHidden(!camera);
  // The overlay belongs to the camera; the library shows none.
  if (overlay_) overlay_->setHidden(!camera);
}

void UIImagePickerController::takePicture() {
  if (sourceType_ != Source::camera || presentingViewController() == nullptr) {
    Log::warning("UIImagePickerController: takePicture while the camera is not shown; ignored");
    return;
  }
  ++pictures_;
  auto data = CameraFeed::shared().nextPhoto();
  auto picture = data ? UIImage::fromData(*data) : nullptr;
  std::weak_ptr<UIImagePickerController> weak = sharedAs<UIImagePickerController>();
  RunLoop::main().post([weak, picture] {
    if (auto self = weak.lock(); self && picture) self->finish(picture);
  });
}

void UIImagePickerController::simulatePickFromLibrary() {
  std::shared_ptr<UIImage> image;
  {
    std::lock_guard lock(sources().mutex);
    image = sources().libraryImage;
  }
  if (!image) image = UIImage::withCGImage(generatedCameraFrame(640, 480));
  finish(image);
}

void UIImagePickerController::simulateCancel() {
  if (auto listener = delegate.lock()) listener->imagePickerControllerDidCancel(*this);
}

void UIImagePickerController::finish(std::shared_ptr<UIImage> image) {
  UIImagePickerMediaInfo info{image, allowsEditing ? squareCrop(*image) : nullptr};
  if (auto listener = delegate.lock()) listener->didFinishPickingMedia(*this, info);
}

}  // namespace platform
