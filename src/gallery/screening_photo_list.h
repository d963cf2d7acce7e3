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

// How many of the listed photographs the screen fetches, one after the other.
inline constexpr std::size_t shownScreeningPhotoLimit = 3;

}  // namespace app
