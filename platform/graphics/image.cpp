/*
 * Loads, wraps, draws and encodes images. A bundle name leads to a file, the file to bytes and the
 * bytes to a decoded bitmap, which withCGImage joins with a scale and an orientation. The stored
 * pixels are not turned on a plain load; the orientation is applied when the size is asked for or
 * the image is drawn. Variants copy the object and share its bitmap.
 */
#include "platform/graphics/image.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/foundation/log.h"
#include "platform/graphics/bitmap_surface.h"
#include "platform/graphics/context.h"
#include "platform/graphics/image_context.h"
#include "platform/graphics/image_source.h"
#include "platform/graphics/jpeg_codec.h"
#include "platform/graphics/png_codec.h"

namespace platform {

namespace {

std::optional<Data> readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return Data(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A scaled JPEG decode comes in eighths, so a tile can get nearly twice its pixels on a side and
// four times its bytes. Drawn down to the smallest size that still covers `pixels`, it keeps
// only what is shown.
std::shared_ptr<UIImage> shrunkToCover(std::shared_ptr<UIImage> image, CGSize pixels) {
  // Compared upright, because `pixels` is the size as shown and not as stored.
  const CGSize upright = image->size();
  if (pixels.width <= 0 || pixels.height <= 0 || upright.width <= 0 || upright.height <= 0) return image;
  // The larger ratio is the one that covers both sides: 800 x 600 for 200 x 100 gives 0.25 and
  // about 0.17, so 0.25 is taken and the target is 200 x 150.
  const CGFloat factor = std::max(pixels.width / upright.width, pixels.height / upright.height);
  // Above three quarters a redraw would save less than half of the pixels, and above 1 it would
  // enlarge the image.
  if (factor > 0.75) return image;
  // The side that decides keeps the shown size exactly; the other rounds up to still cover it.
  const bool widthDecides = pixels.width / upright.width >= pixels.height / upright.height;
  const CGSize target = widthDecides ? CGSize{pixels.width, std::ceil(upright.height * factor)}
                                     : CGSize{std::ceil(upright.width * factor), pixels.height};
  auto surface = BitmapSurface::create(target, 1, true);
  if (!surface) return image;
  // Drawing with the orientation turns the pixels upright, which is why the target was worked out
  // from the upright size.
  surface->context().draw(*image->cgImage(), CGRect{0, 0, target.width, target.height}, image->imageOrientation());
  auto shrunk = surface->makeImage();
  return shrunk ? shrunk : image;
}

}  // namespace

std::shared_ptr<UIImage> UIImage::fromData(const Data& data, CGFloat scale) {
  auto source = CGImageSource::create(data);
  if (source == nullptr) return nullptr;
  return withCGImage(source->image(0), scale, source->orientation());
}

std::shared_ptr<UIImage> UIImage::fromData(const Data& data, CGSize pixels) {
  // Only JPEG has the reduced decode; other data is decoded whole at scale 1.
  if (!looksLikeJpeg(data)) return fromData(data);
  auto decoded = decodeJpeg(data, pixels);
  if (!decoded) return nullptr;
  auto image = withCGImage(std::move(decoded->image), 1, decoded->orientation);
  return image ? shrunkToCover(std::move(image), pixels) : nullptr;
}

std::shared_ptr<UIImage> UIImage::withCGImage(std::shared_ptr<const CGImage> bitmap, CGFloat scale,
                                              Orientation orientation) {
  if (bitmap == nullptr) return nullptr;
  std::shared_ptr<UIImage> image(new UIImage());
  image->bitmap_ = std::move(bitmap);
  // size() divides by the scale, so zero or a negative one is replaced by 1.
  image->scale_ = scale > 0 ? scale : 1;
  image->orientation_ = orientation;
  return image;
}

CGSize UIImage::pixelSize() const {
  return {static_cast<CGFloat>(bitmap_->width()), static_cast<CGFloat>(bitmap_->height())};
}

CGSize UIImage::size() const {
  const CGSize pixels = pixelSize();
  // A 400 x 300 bitmap with a quarter turn and scale 2 shows as 150 x 200 points.
  const CGSize shown = swapsWidthAndHeight(orientation_) ? CGSize{pixels.height, pixels.width} : pixels;
  return {shown.width / scale_, shown.height / scale_};
}

Data UIImage::jpegData(CGFloat compressionQuality) const {
  return encodeJpeg(*bitmap_, compressionQuality, orientation_);
}

Data UIImage::pngData() const { return encodePng(*bitmap_); }

void UIImage::draw(const CGRect& rect) const {
  if (CGContext* context = UIGraphicsGetCurrentContext()) context->draw(*bitmap_, rect, orientation_);
}

std::shared_ptr<UIImage> UIImage::fromFile(const std::filesystem::path& file) {
  auto bytes = readFile(file);
  if (!bytes) return nullptr;
  const std::string stem = file.stem().string();
  const CGFloat scale = stem.ends_with("@3x") ? 3 : stem.ends_with("@2x") ? 2 : 1;
  return fromData(*bytes, scale);
}

std::shared_ptr<UIImage> UIImage::named(std::string_view name, const Bundle& bundle) {
  if (name.empty()) return nullptr;
  const std::string base(name);
  // The order is the preference: the bare name comes first, for names that carry their extension,
  // then the denser bitmaps. A file that does not decode falls through to the next suffix.
  for (const char* suffix : {"", "@3x.png", "@2x.png", ".png", ".jpg", ".jpeg", ".gif"}) {
    const auto file = bundle.path(base + suffix, "");
    if (!file) continue;
    auto image = fromFile(*file);
    if (image == nullptr) continue;
    image->name_ = base;
    return image;
  }
  Log::debug("No image named " + base);
  return nullptr;
}

std::shared_ptr<UIImage> UIImage::animatedImage(std::vector<std::shared_ptr<UIImage>> images,
                                                TimeInterval duration) {
  if (images.empty()) return nullptr;
  // The copy takes the first frame's bitmap, scale and orientation, so the sequence has a size and
  // can be drawn as a still. The first entry must not be null.
  std::shared_ptr<UIImage> image(new UIImage(*images.front()));
  image->images_ = std::move(images);
  image->duration_ = duration;
  return image;
}

std::shared_ptr<UIImage> UIImage::withRenderingMode(RenderingMode mode) const {
  std::shared_ptr<UIImage> image(new UIImage(*this));
  image->renderingMode_ = mode;
  return image;
}

}  // namespace platform
