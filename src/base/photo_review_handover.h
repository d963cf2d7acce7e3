#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/image.h"

namespace app {

// Told when the participant asks on the photo review for the photograph to be taken again.
class PhotoReviewDelegate {
 public:
  virtual ~PhotoReviewDelegate() = default;
  virtual void retakePhoto(int index) = 0;
};

// What the full-screen photo review ("PhotoReviewViewController" of "PhotosView") is opened with.
struct PhotoReviewValues {
  std::shared_ptr<platform::UIImage> showingImage;
  // Downloaded and shown in place of `showingImage` when present.
  std::optional<std::string> showingImageURL;
  bool showRetakeButton = false;
  std::string photoName;
  // Handed back by `retakePhoto`.
  int photoIndex = 0;
  std::weak_ptr<PhotoReviewDelegate> delegate;
};

// Implemented by the photo review; every opener sets its values through it before presenting it.
class PhotoReviewTarget {
 public:
  virtual ~PhotoReviewTarget() = default;
  virtual void preparePhotoReview(const PhotoReviewValues& values) = 0;
};

}  // namespace app
