#include "platform/graphics/png_codec.h"

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>

#include "platform/graphics/image_limits.h"

namespace platform {

bool looksLikePng(const Data& bytes) {
  static const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return bytes.size() >= 8 && std::equal(std::begin(signature), std::end(signature), bytes.begin());
}

// libpng allocates a chunk's buffer by its declared length before reading it, so a few bytes
// claiming a chunk of gigabytes would otherwise ask for gigabytes. Every chunk header the bytes
// hold counts, the last one too: a header followed by fewer bytes than its chunk needs is refused
// however few remain.
bool pngChunksFitTheData(const Data& bytes) {
  constexpr std::size_t headerSize = 8;  // length and type
  constexpr std::size_t crcSize = 4;
  std::size_t at = 8;
  while (at + headerSize <= bytes.size()) {
    const std::uint32_t length = std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16 |
                                 std::uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
    if (std::size_t{length} + headerSize + crcSize > bytes.size() - at) return false;
    if (std::equal(bytes.begin() + at + 4, bytes.begin() + at + 8, "IEND")) return true;
    at += headerSize + std::size_t{length} + crcSize;
  }
  // What is left is shorter than a chunk header: libpng judges it.
  return true;
}

std::shared_ptr<const CGImage> decodePng(const Data& bytes) {
  if (!looksLikePng(bytes) || !pngChunksFitTheData(bytes)) return nullptr;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) return nullptr;
  if (std::size_t{image.width} * image.height > ImageLimits::current().maximumPixels) {
    png_image_free(&image);
    return nullptr;
  }
  image.format = PNG_FORMAT_RGBA;
  const std::size_t stride = PNG_IMAGE_ROW_STRIDE(image);
  Data pixels(PNG_IMAGE_BUFFER_SIZE(image, stride));
  if (png_image_finish_read(&image, nullptr, pixels.data(), static_cast<png_int_32>(stride),
                            nullptr) == 0) {
    png_image_free(&image);
    return nullptr;
  }
  return CGImage::create(image.width, image.height, std::move(pixels), stride);
}

Data encodePng(const CGImage& source, PngCompression compression) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(source.width());
  image.height = static_cast<png_uint_32>(source.height());
  image.format = PNG_FORMAT_RGBA;
  if (compression == PngCompression::fastest) image.flags |= PNG_IMAGE_FLAG_FAST;
  const auto stride = static_cast<png_int_32>(source.bytesPerRow());
  // Written once into room for the largest file it can be, left unfilled so that only the pages
  // written are touched: asking libpng for the size first compresses the whole picture twice.
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
  const std::unique_ptr<std::uint8_t[]> room(new std::uint8_t[size]);
  if (png_image_write_to_memory(&image, room.get(), &size, 0, source.data().data(), stride, nullptr) == 0) {
    return {};
  }
  return Data(room.get(), room.get() + size);
}

}  // namespace platform
