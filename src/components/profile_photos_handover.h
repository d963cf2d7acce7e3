#pragma once

#include <vector>

#include "src/network/records/screening_data_model.h"

namespace app {

// Implemented by the screening-photographs screen ("ProfilePhotosViewController" of "Settings"):
// opened from the screening it loads the review itself; opened from the account it shows the
// review list it is handed.
class ProfilePhotosTarget {
 public:
  virtual ~ProfilePhotosTarget() = default;
  virtual void prepareProfilePhotos(bool isFromScreening, std::vector<ScreeningAccountModel> profileQuesArr) = 0;
};

}  // namespace app
