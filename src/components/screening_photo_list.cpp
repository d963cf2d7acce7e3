/*
 * Flattens the study images of a screening review into a list of photographs and looks up their
 * paths by caption. The lookup turns a description into its caption, then filters the list, which
 * is rebuilt from the review on each call.
 */
#include "src/components/screening_photo_list.h"

namespace app {

std::vector<ScreeningPhoto> screeningPhotos(const std::vector<ScreeningAccountModel>& review) {
  std::vector<ScreeningPhoto> photos;
  if (review.size() < 2 || !review.back().studyImages) return photos;
  for (const StudyImage& record : *review.back().studyImages) {
    if (!record.filename) continue;
    const auto& names = *record.filename;
    for (std::size_t k = 0; k < names.size(); ++k) {
      ScreeningPhoto photo;
      photo.recordId = record.id;
      photo.fileName = names[k];
      // Descriptions pair with names by index and may be fewer: with three names and two
      // descriptions, the third photo gets an empty caption.
      photo.caption = k < record.fileDescription.size() ? record.fileDescription[k] : "";
      photo.path = record.imageURL.value_or("") + "/" + names[k];
      photos.push_back(std::move(photo));
    }
  }
  return photos;
}

std::string screeningCaptionOf(const std::string& description) {
  if (description == "special_front_body") return "Special Areas of Interest (front)";
  if (description == "special_back_body") return "Special Areas of Interest (back)";
  return description;
}

std::vector<std::string> screeningPhotoPathsFor(const std::vector<ScreeningAccountModel>& review,
                                                const std::string& description) {
  const std::string caption = screeningCaptionOf(description);
  std::vector<std::string> paths;
  // Files without a description carry the empty caption, so an empty one would match all of them.
  if (caption.empty()) return paths;
  for (const ScreeningPhoto& photo : screeningPhotos(review)) {
    if (photo.caption == caption) paths.push_back(photo.path);
  }
  return paths;
}

}  // namespace app
