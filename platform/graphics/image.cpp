#include "platform/graphics/image.h"

#include <fstream>
#include <iterator>

#include "platform/foundation/log.h"

namespace platform {

namespace {

std::uint32_t bigEndian(const Data& d, std::size_t at, int bytes) {
  std::uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) value = (value << 8) | d[at + i];
  return value;
}

// Pixel size from the header; none for an unknown format.
std::optional<CGSize> pixelSizeOf(const Data& d) {
  static const std::uint8_t png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (d.size() >= 24 && std::equal(std::begin(png), std::end(png), d.begin())) {
    return CGSize{static_cast<CGFloat>(bigEndian(d, 16, 4)), static_cast<CGFloat>(bigEndian(d, 20, 4))};
  }
  if (d.size() >= 10 && d[0] == 'G' && d[1] == 'I' && d[2] == 'F') {
    return CGSize{static_cast<CGFloat>(d[6] | (d[7] << 8)), static_cast<CGFloat>(d[8] | (d[9] << 8))};
  }
  if (d.size() >= 4 && d[0] == 0xFF && d[1] == 0xD8) {
    // Walk the segments to the first start-of-frame marker.
    std::size_t at = 2;
    while (at + 9 < d.size()) {
      if (d[at] != 0xFF) return std::nullopt;
      const std::uint8_t marker = d[at + 1];
      const bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 &&
                                marker != 0xC8 && marker != 0xCC;
      if (startOfFrame) {
        return CGSize{static_cast<CGFloat>(bigEndian(d, at + 7, 2)),
                      static_cast<CGFloat>(bigEndian(d, at + 5, 2))};
      }
      at += 2 + bigEndian(d, at + 2, 2);
    }
  }
  return std::nullopt;
}

std::optional<Data> readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return Data(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

std::shared_ptr<UIImage> UIImage::fromData(Data data, CGFloat scale) {
  auto size = pixelSizeOf(data);
  if (!size) return nullptr;
  std::shared_ptr<UIImage> image(new UIImage());
  image->data_ = std::move(data);
  image->pixelSize_ = *size;
  image->scale_ = scale;
  return image;
}

std::shared_ptr<UIImage> UIImage::fromFile(const std::filesystem::path& file) {
  auto bytes = readFile(file);
  if (!bytes) return nullptr;
  const std::string stem = file.stem().string();
  const CGFloat scale = stem.ends_with("@3x") ? 3 : stem.ends_with("@2x") ? 2 : 1;
  return fromData(std::move(*bytes), scale);
}

std::shared_ptr<UIImage> UIImage::named(std::string_view name, const Bundle& bundle) {
  if (name.empty()) return nullptr;
  const std::string base(name);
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
