#include "src/gallery/body_map_keep.h"

namespace app {

void BodyMapKeep::begin(const std::string& area, const std::string& photo, bool toGallery, Keys keys) {
  toGallery_ = toGallery;
  keys_ = std::move(keys);
  // Each Keep asks anew about an area in doubt.
  areaLeft_ = false;
  if (area == area_ && photo == photo_) return;
  area_ = area;
  photo_ = photo;
  confirmation_.clear();
}

SendOutcome BodyMapKeep::outcomeOf(KeptHalf half) const {
  const auto& key = half == KeptHalf::area ? keys_.area : keys_.galleryCopy;
  if (!key) return SendOutcome::notSaved;
  if (key->wasLatestAccepted()) return SendOutcome::saved;
  if (key->state() == ThingState::left) return SendOutcome::left;
  return key->mayBeHeld() ? SendOutcome::maybeSaved : SendOutcome::notSaved;
}

KeepStep BodyMapKeep::next() const {
  const SendOutcome area = outcomeOf(KeptHalf::area);
  // Left on an earlier Keep, the study may hold it all the same: this Keep asks anew.
  const bool mayBeHeld = area == SendOutcome::maybeSaved || area == SendOutcome::left;
  if (area == SendOutcome::notSaved || (mayBeHeld && !areaLeft_)) return KeepStep::sendArea;
  if (!toGallery_) return KeepStep::nothing;
  if (outcomeOf(KeptHalf::galleryCopy) != SendOutcome::saved) return KeepStep::sendGalleryCopy;
  return KeepStep::confirmKept;
}

std::vector<BodyMapKeep::Unsent> BodyMapKeep::unsent() const {
  if (photo_.empty()) return {};
  const SendOutcome area = outcomeOf(KeptHalf::area);
  std::vector<Unsent> halves;
  if (area != SendOutcome::saved) halves.push_back({KeptHalf::area, area});
  if (area == SendOutcome::notSaved || !toGallery_) return halves;
  if (const SendOutcome copy = outcomeOf(KeptHalf::galleryCopy); copy != SendOutcome::saved) {
    halves.push_back({KeptHalf::galleryCopy, copy});
  }
  return halves;
}

}  // namespace app
