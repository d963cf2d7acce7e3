#pragma once

#include <memory>
#include <string>

#include "platform/graphics/image.h"

namespace app {

// A photograph handed to a new adverse-event report from the body map.
struct SideEffectPhotoValues {
  bool isSkip = false;
  // The Base64 JPEG text the report sends as its image.
  std::string selectedImageFromPhotographModule;
  std::shared_ptr<platform::UIImage> photoFromPhotgraphModule;
};

// Implemented by the adverse-event report ("AddSideEffectViewController" of "SideEffect").
class SideEffectPhotoTarget {
 public:
  virtual ~SideEffectPhotoTarget() = default;
  virtual void prepareWithPhoto(const SideEffectPhotoValues& values) = 0;
};

}  // namespace app
