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
#include "platform/graphics/cg_image.h"
#include "platform/graphics/geometry.h"
#include "platform/graphics/image_orientation.h"

namespace platform {

// An image: a decoded bitmap, the orientation that turns it upright, and its scale. Immutable
// and shared, as on the phone; the variants below make new images.
class UIImage {
 public:
  using Orientation = UIImageOrientation;
  enum class RenderingMode { automatic, alwaysOriginal, alwaysTemplate };

  // Looks in the bundle's resources for NAME, NAME@3x.png, NAME@2x.png, NAME.png, NAME.jpg,
  // NAME.jpeg and NAME.gif; none when nothing is found.
  static std::shared_ptr<UIImage> named(std::string_view name, const Bundle& bundle = Bundle::main());
  // Decodes PNG, JPEG (taking its EXIF orientation) or the first frame of a GIF; none for bytes
  // that are not such an image.
  static std::shared_ptr<UIImage> fromData(const Data& data, CGFloat scale = 1);
  // The same for showing at `pixels` (upright): a JPEG is decoded at the smallest eighth of its
  // size that still covers them and, where that is still well above them, drawn down to the
  // smallest size that covers them, so a tile or a row holds a bitmap of about its own size;
  // other images are decoded whole.
  static std::shared_ptr<UIImage> fromData(const Data& data, CGSize pixels);
  static std::shared_ptr<UIImage> fromFile(const std::filesystem::path& file);
  // None without a bitmap.
  static std::shared_ptr<UIImage> withCGImage(std::shared_ptr<const CGImage> image, CGFloat scale = 1,
                                              Orientation orientation = Orientation::up);
  // A sequence shown one after the other over `duration` seconds.
  static std::shared_ptr<UIImage> animatedImage(std::vector<std::shared_ptr<UIImage>> images,
                                                TimeInterval duration);

  // Size in points, as shown: the turned pixel size divided by the scale.
  CGSize size() const;
  // The stored bitmap's size, before turning.
  CGSize pixelSize() const;
  CGFloat scale() const { return scale_; }
  Orientation imageOrientation() const { return orientation_; }
  const std::shared_ptr<const CGImage>& cgImage() const { return bitmap_; }
  // The name it was loaded by, if any.
  const std::optional<std::string>& name() const { return name_; }
  RenderingMode renderingMode() const { return renderingMode_; }
  std::shared_ptr<UIImage> withRenderingMode(RenderingMode mode) const;
  const std::vector<std::shared_ptr<UIImage>>& images() const { return images_; }
  TimeInterval duration() const { return duration_; }

  // Quality 0...1; the orientation goes with the bytes as an EXIF tag.
  Data jpegData(CGFloat compressionQuality) const;
  // The stored pixels; PNG has no place for the orientation.
  Data pngData() const;

  // Into the current context, turned upright; nothing without one.
  void draw(const CGRect& rect) const;
  void draw(CGPoint point) const { draw(CGRect{point, size()}); }

 private:
  UIImage() = default;

  std::shared_ptr<const CGImage> bitmap_;
  CGFloat scale_ = 1;
  Orientation orientation_ = Orientation::up;
  std::optional<std::string> name_;
  RenderingMode renderingMode_ = RenderingMode::automatic;
  std::vector<std::shared_ptr<UIImage>> images_;
  TimeInterval duration_ = 0;
};

}  // namespace platform
