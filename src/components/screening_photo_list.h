#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "src/network/records/screening_data_model.h"

namespace app {

// One photograph of the screening review, as the screening photographs screen lists it.
struct ScreeningPhoto {
  // The study-image record it belongs to.
  std::int64_t recordId = 0;
  // The stored file name, which a retake replaces.
  std::string fileName;
  std::string caption;
  // "imageUrl" + "/" + file name, for the download.
  std::string path;
};

// The photographs of the review's last entry, file by file; none unless the review holds at
// least two entries. A file without a caption of its own gets the empty caption.
std::vector<ScreeningPhoto> screeningPhotos(const std::vector<ScreeningAccountModel>& review);

// The caption the review lists a screening save's picture under: the special area's side words
// ("special_front_body", "special_back_body") have captions of their own, any other description
// (a part's name, a caption sent back by a retake) is its own caption.
std::string screeningCaptionOf(const std::string& description);

// The addresses of the pictures the review lists under the caption of a save sent with
// `description`, where that save's picture would be.
std::vector<std::string> screeningPhotoPathsFor(const std::vector<ScreeningAccountModel>& review,
                                                const std::string& description);

// How many of the listed photographs the screen fetches, one after the other.
inline constexpr std::size_t shownScreeningPhotoLimit = 3;

}  // namespace app
