#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/bundle.h"
#include "platform/foundation/data.h"
#include "platform/foundation/date.h"
#include "platform/graphics/geometry.h"

namespace platform {

// An image: its encoded bytes, its pixel size read from the PNG, JPEG or GIF header, and its
// scale. Immutable and shared, as on the phone; the variants below make new images.
class UIImage {
 public:
  enum class RenderingMode { automatic, alwaysOriginal, alwaysTemplate };

  // Looks in the bundle's resources for NAME, NAME@3x.png, NAME@2x.png, NAME.png, NAME.jpg,
  // NAME.jpeg and NAME.gif; none when nothing is found.
  static std::shared_ptr<UIImage> named(std::string_view name, const Bundle& bundle = Bundle::main());
  // None for bytes that are not a PNG, JPEG or GIF.
  static std::shared_ptr<UIImage> fromData(Data data, CGFloat scale = 1);
  static std::shared_ptr<UIImage> fromFile(const std::filesystem::path& file);
  // A sequence shown one after the other over `duration` seconds.
  static std::shared_ptr<UIImage> animatedImage(std::vector<std::shared_ptr<UIImage>> images,
                                                TimeInterval duration);

  // Size in points: pixels divided by the scale.
  CGSize size() const { return {pixelSize_.width / scale_, pixelSize_.height / scale_}; }
  CGSize pixelSize() const { return pixelSize_; }
  CGFloat scale() const { return scale_; }
  const Data& data() const { return data_; }
  // The name it was loaded by, if any.
  const std::optional<std::string>& name() const { return name_; }
  RenderingMode renderingMode() const { return renderingMode_; }
  std::shared_ptr<UIImage> withRenderingMode(RenderingMode mode) const;
  const std::vector<std::shared_ptr<UIImage>>& images() const { return images_; }
  TimeInterval duration() const { return duration_; }

 private:
  UIImage() = default;

  Data data_;
  CGSize pixelSize_;
  CGFloat scale_ = 1;
  std::optional<std::string> name_;
  RenderingMode renderingMode_ = RenderingMode::automatic;
  std::vector<std::shared_ptr<UIImage>> images_;
  TimeInterval duration_ = 0;
};

}  // namespace platform
