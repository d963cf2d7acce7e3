#include "src/gallery/body_map_keep.h"

namespace app {

void BodyMapKeep::begin(const std::string& area, const std::string& photo, bool toGallery) {
  toGallery_ = toGallery;
  if (area == area_ && photo == photo_) return;
  area_ = area;
  photo_ = photo;
  held_.clear();
  confirmation_.clear();
  areaSent_ = {};
  galleryCopySent_ = {};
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

void BodyMapKeep::leaving(KeptHalf half, const std::shared_ptr<SubmissionKey>& key) {
  // A half is named by its area and its photograph's bytes, which its key already names.
  (half == KeptHalf::area ? areaSent_ : galleryCopySent_).leaving(key, area_);
}

std::optional<BodyMapKeep::Unsent> BodyMapKeep::unsent() const {
  if (photo_.empty()) return std::nullopt;
  switch (next()) {
    case KeepStep::sendArea:
      return Unsent{KeptHalf::area, areaSent_.outcome(area_)};
    case KeepStep::sendGalleryCopy:
      return Unsent{KeptHalf::galleryCopy, galleryCopySent_.outcome(area_)};
    case KeepStep::confirmKept:
    case KeepStep::nothing:
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace app
