/*
 * Shows either the photo library as a grid or the camera's picture, and hands the chosen picture
 * to a delegate. Which sources exist and where the library's pictures come from is process-wide
 * state behind one mutex, while the loaded photos and the views belong to each picker. loadView
 * builds both screens, and viewWillAppear then shows one by source type and refills the grid. A
 * tile tap, a camera shot and the simulated pick end in finish; the Cancel button and the
 * simulated cancel end in cancel.
 */
#include "platform/media/image_picker_controller.h"

#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/foundation/bundle.h"
#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/graphics/image_context.h"
#include "platform/media/camera_feed.h"
#include "platform/ui/gestures/gesture_recognizer.h"
#include "platform/ui/screen.h"

namespace platform {
namespace {

using Source = UIImagePickerControllerSourceType;

// Settings common to all pickers, read and written only with the mutex held. A set libraryImage
// wins over libraryFolder, and with neither the default folder is used.
struct PickerSources {
  std::mutex mutex;
  std::set<Source> available{Source::photoLibrary, Source::camera, Source::savedPhotosAlbum};
  std::shared_ptr<UIImage> libraryImage;
  std::optional<std::filesystem::path> libraryFolder;
};

PickerSources& sources() {
  static PickerSources shared;
  return shared;
}

// The centre square of the picture, as the picker's editor crops by default.
std::shared_ptr<UIImage> squareCrop(const UIImage& image) {
  // The picture is drawn at full size but shifted so that its middle falls on the square canvas. A
  // 640 by 480 picture gives side 480 and origin (-80, 0), so 80 points fall away on the left and
  // on the right.
  const CGSize size = image.size();
  const CGFloat side = std::min(size.width, size.height);
  UIGraphicsBeginImageContextWithOptions({side, side}, true, image.scale());
  image.draw(CGRect{{(side - size.width) / 2, (side - size.height) / 2}, size});
  auto cropped = UIGraphicsGetImageFromCurrentImageContext();
  UIGraphicsEndImageContext();
  return cropped;
}

std::filesystem::path defaultLibraryFolder() {
  // A variable that is set but empty counts as unset.
  if (const char* folder = std::getenv("VELM_PHOTO_LIBRARY"); folder && *folder) return folder;
  return Bundle::main().resourcePath() / "images" / "photo-library";
}

// What the library holds now: the one picture a test set, or the folder's pictures.
std::vector<std::shared_ptr<UIImage>> loadLibrary() {
  std::filesystem::path folder;
  {
    // The lock covers only the choice of source. It is released before the files are read, so
    // decoding does not hold up other callers.
    std::lock_guard lock(sources().mutex);
    if (sources().libraryImage) return {sources().libraryImage};
    folder = sources().libraryFolder.value_or(defaultLibraryFolder());
  }
  std::vector<std::shared_ptr<UIImage>> photos;
  for (const auto& file : picturesInFolder(folder)) {
    // A file that does not decode is logged and left out, so the result can be shorter than the
    // folder.
    if (auto photo = UIImage::fromFile(file)) {
      photos.push_back(std::move(photo));
    } else {
      Log::warning("UIImagePickerController: " + file.filename().string() + " is not a picture");
    }
  }
  return photos;
}

constexpr CGFloat kBarHeight = 44;
constexpr int kColumns = 3;
constexpr CGFloat kSpacing = 2;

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

void UIImagePickerController::setLibraryFolder(std::filesystem::path folder) {
  std::lock_guard lock(sources().mutex);
  // loadLibrary prefers the single picture, so it has to go or the new folder would not be read.
  sources().libraryImage.reset();
  sources().libraryFolder = std::move(folder);
}

// Puts back the starting values; photos a picker has already loaded stay with it until it loads
// again.
void UIImagePickerController::resetSources() {
  std::lock_guard lock(sources().mutex);
  sources().available = {Source::photoLibrary, Source::camera, Source::savedPhotosAlbum};
  sources().libraryImage.reset();
  sources().libraryFolder.reset();
}

// A refused type leaves the old one in place. The views follow a change only at the next
// viewWillAppear.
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
  // Before the view is loaded the overlay is only stored, and loadView adds it. A null overlay
  // just removes the old one.
  if (overlay_ && isViewLoaded()) view()->addSubview(overlay_);
}

// Later subviews lie on top: the live picture at the bottom, the library over it, the overlay
// above both. viewWillAppear hides what the source does not need.
void UIImagePickerController::loadView() {
  auto root = std::make_shared<UIView>(CGRect{0, 0, 390, 844});
  root->setBackgroundColor(UIColor::black());
  setView(root);
  livePicture_ = std::make_shared<UIImageView>(root->bounds());
  livePicture_->setContentMode(UIViewContentMode::scaleAspectFill);
  livePicture_->layer()->masksToBounds = true;
  root->addSubview(livePicture_);
  libraryView_ = makeLibraryView(root->bounds());
  root->addSubview(libraryView_);
  if (overlay_) root->addSubview(overlay_);
}

std::shared_ptr<UIView> UIImagePickerController::makeLibraryView(CGRect frame) {
  auto library = std::make_shared<UIView>(frame);
  library->setBackgroundColor(UIColor::white());
  const CGFloat top = UIScreen::main().safeAreaInsets().top;
  auto title = std::make_shared<UILabel>(CGRect{{0, top}, {frame.width(), kBarHeight}});
  title->setText("Photos");
  title->setFont(UIFont::boldSystemFont(17));
  title->setTextAlignment(NSTextAlignment::center);
  library->addSubview(title);

  auto cancelButton = std::make_shared<UIButton>(UIButton::ButtonType::system);
  cancelButton->setTitle("Cancel", UIControlStateNormal);
  cancelButton->setFrame({{frame.width() - 88, top}, {80, kBarHeight}});
  cancelButton->setAccessibilityIdentifier("imagePickerCancel");
  // Held weakly, because the picker owns the button through its views and a strong capture would
  // keep both alive forever.
  std::weak_ptr<UIImagePickerController> weak = sharedAs<UIImagePickerController>();
  cancelButton->addTarget(this, [weak](UIControl&) {
    if (auto self = weak.lock()) self->cancel();
  }, UIControlEventTouchUpInside);
  library->addSubview(cancelButton);

  const CGFloat gridTop = top + kBarHeight;
  grid_ = std::make_shared<UIScrollView>(CGRect{{0, gridTop}, {frame.width(), frame.height() - gridTop}});
  grid_->setAccessibilityIdentifier("photoLibraryGrid");
  library->addSubview(grid_);
  emptyLabel_ = std::make_shared<UILabel>(CGRect{{16, gridTop + 200}, {frame.width() - 32, 30}});
  emptyLabel_->setText("No Photos");
  emptyLabel_->setTextColor(UIColor::gray());
  emptyLabel_->setTextAlignment(NSTextAlignment::center);
  library->addSubview(emptyLabel_);
  return library;
}

// Loads the library afresh and rebuilds the tiles from it, so a picture's index in photos_ is also
// its place in the grid.
void UIImagePickerController::showLibrary() {
  photos_ = loadLibrary();
  // Walks a copy, since removing a tile changes the grid's own list of subviews.
  for (const auto& tile : std::vector(grid_->subviews())) tile->removeFromSuperview();
  // Three columns have two gaps between them: a grid 390 wide gives (390 - 4) / 3, about 128.7 a
  // tile.
  const CGFloat side = (grid_->bounds().width() - kSpacing * (kColumns - 1)) / kColumns;
  std::weak_ptr<UIImagePickerController> weak = sharedAs<UIImagePickerController>();
  for (std::size_t index = 0; index < photos_.size(); ++index) {
    const auto column = static_cast<CGFloat>(index % kColumns);
    const auto row = static_cast<CGFloat>(index / kColumns);
    auto tile = std::make_shared<UIImageView>(CGRect{{column * (side + kSpacing), row * (side + kSpacing)}, {side, side}});
    tile->setImage(photos_[index]);
    tile->setContentMode(UIViewContentMode::scaleAspectFill);
    tile->layer()->masksToBounds = true;
    tile->setUserInteractionEnabled(true);
    tile->setAccessibilityIdentifier("libraryPhoto" + std::to_string(index + 1));
    // The tile keeps its zero-based index for pickPhoto, while its identifier counts from 1.
    tile->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak, index](UIGestureRecognizer&) {
      if (auto self = weak.lock()) self->pickPhoto(index);
    }));
    grid_->addSubview(tile);
  }
  // Rounds up so that a part-filled last row can still be scrolled to: 7 photos give (7 + 2) / 3 =
  // 3 rows.
  const auto rows = static_cast<CGFloat>((photos_.size() + kColumns - 1) / kColumns);
  grid_->setContentSize({grid_->bounds().width(), rows * (side + kSpacing)});
  emptyLabel_->setHidden(!photos_.empty());
}

// Needs the views from loadView. The camera frame is fetched once per appearance, and the library
// is read again each time it is shown.
void UIImagePickerController::viewWillAppear(bool animated) {
  UIViewController::viewWillAppear(animated);
  const bool camera = sourceType_ == Source::camera;
  auto frame = camera ? CameraFeed::shared().currentFrame() : nullptr;
  livePicture_->setImage(frame ? UIImage::withCGImage(frame) : nullptr);
  livePicture_->setHidden(!camera);
  libraryView_->setHidden(camera);
  if (!camera) showLibrary();
  // The overlay belongs to the camera; the library shows none.
  if (overlay_) overlay_->setHidden(!camera);
}

void UIImagePickerController::takePicture() {
  if (sourceType_ != Source::camera || presentingViewController() == nullptr) {
    Log::warning("UIImagePickerController: takePicture while the camera is not shown; ignored");
    return;
  }
  // Counts accepted requests, even when the feed then gives no picture.
  ++pictures_;
  auto data = CameraFeed::shared().nextPhoto();
  auto picture = data ? UIImage::fromData(*data) : nullptr;
  // The photo is taken now and only its delivery waits for the main loop. If the picker is gone by
  // then, or the data did not decode, the delegate hears nothing.
  std::weak_ptr<UIImagePickerController> weak = sharedAs<UIImagePickerController>();
  RunLoop::main().post([weak, picture] {
    if (auto self = weak.lock(); self && picture) self->finish(picture);
  });
}

void UIImagePickerController::pickPhoto(std::size_t index) {
  if (index < photos_.size()) finish(photos_[index]);
}

// Loads the library itself when nothing is loaded yet, so it works without the picker having
// appeared.
void UIImagePickerController::simulatePickFromLibrary() {
  if (photos_.empty()) photos_ = loadLibrary();
  finish(photos_.empty() ? UIImage::withCGImage(generatedCameraFrame(640, 480)) : photos_.front());
}

void UIImagePickerController::simulateCancel() { cancel(); }

// With a delegate the picker stays open, and closing it is left to the delegate.
void UIImagePickerController::cancel() {
  if (auto listener = delegate.lock()) {
    listener->imagePickerControllerDidCancel(*this);
  } else {
    dismiss(true);
  }
}

// The image must not be null, as cropping dereferences it. The edited image is null unless editing
// is allowed, and the picker does not close itself here.
void UIImagePickerController::finish(std::shared_ptr<UIImage> image) {
  UIImagePickerMediaInfo info{image, allowsEditing ? squareCrop(*image) : nullptr};
  if (auto listener = delegate.lock()) listener->didFinishPickingMedia(*this, info);
}

}  // namespace platform
