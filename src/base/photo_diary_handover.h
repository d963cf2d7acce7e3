#pragma once

#include <memory>
#include <string>

#include "platform/graphics/image.h"

namespace app {

// Implemented by the screen that adds a photograph to the diary ("PhotosDiaryViewController" of
// "MyDiary"): `photoImg` is shown, `selPhotoStr` (the Base64 JPEG text) is sent when it is saved.
class PhotoDiaryTarget {
 public:
  virtual ~PhotoDiaryTarget() = default;
  virtual void prepareWithPhoto(std::shared_ptr<platform::UIImage> photoImg, std::string selPhotoStr) = 0;
};

}  // namespace app
