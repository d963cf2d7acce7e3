#pragma once

#include <string>

namespace platform {

// Why a camera, audio or sound call failed, in the platform's wording.
struct MediaError {
  std::string localizedDescription;
};

}  // namespace platform
