#include "src/gallery/body_map_keep.h"

namespace app {

void BodyMapKeep::begin(const std::string& area, const std::string& photo, bool toGallery) {
  toGallery_ = toGallery;
  if (area == area_ && photo == photo_) return;
  area_ = area;
  photo_ = photo;
  held_.clear();
  confirmation_.clear();
}

KeepStep BodyMapKeep::next() const {
  if (!held_.contains(KeptHalf::area)) return KeepStep::sendArea;
  if (!toGallery_) return KeepStep::nothing;
  if (!held_.contains(KeptHalf::galleryCopy)) return KeepStep::sendGalleryCopy;
  return KeepStep::confirmKept;
}

void BodyMapKeep::stored(KeptHalf half, const std::string& message) {
  held_.insert(half);
  if (half == KeptHalf::galleryCopy) confirmation_ = message;
}

}  // namespace app
