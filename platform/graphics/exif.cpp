/*
 * Reads the orientation out of an EXIF block and builds a minimal block that carries one. Reading
 * walks the entries of the first TIFF directory, in either byte order, and checks offsets against
 * the block's length before following them. What the writer produces is a layout the reader
 * accepts.
 */
#include "platform/graphics/exif.h"

#include <cstring>

namespace platform {

namespace {
constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kShortType = 3;
constexpr std::size_t kHeaderSize = 6;  // "Exif\0\0"
}  // namespace

std::optional<UIImageOrientation> readExifOrientation(const std::uint8_t* block, std::size_t size) {
  // Fourteen bytes cover the marker and the TIFF header, so the byte-order letters and the
  // directory offset below can be read without further checks.
  if (size < kHeaderSize + 8 || std::memcmp(block, "Exif\0\0", kHeaderSize) != 0) return std::nullopt;
  const std::uint8_t* tiff = block + kHeaderSize;
  const std::size_t length = size - kHeaderSize;
  bool little;
  if (tiff[0] == 'I' && tiff[1] == 'I') {
    little = true;
  } else if (tiff[0] == 'M' && tiff[1] == 'M') {
    little = false;
  } else {
    return std::nullopt;
  }
  auto read16 = [&](std::size_t at) -> std::uint32_t {
    return little ? tiff[at] | (tiff[at + 1] << 8) : (tiff[at] << 8) | tiff[at + 1];
  };
  auto read32 = [&](std::size_t at) -> std::uint32_t {
    return little ? read16(at) | (read16(at + 2) << 16) : (read16(at) << 16) | read16(at + 2);
  };
  const std::size_t directory = read32(4);
  if (directory + 2 > length) return std::nullopt;
  const std::size_t entries = read16(directory);
  for (std::size_t i = 0; i < entries; ++i) {
    const std::size_t entry = directory + 2 + i * 12;
    if (entry + 12 > length) return std::nullopt;
    if (read16(entry) == kOrientationTag && read16(entry + 2) == kShortType) {
      // A short fills the first two of the four value bytes in either byte order, hence the read
      // at 8.
      return orientationFromExif(static_cast<int>(read16(entry + 8)));
    }
  }
  return std::nullopt;
}

Data exifBlockWithOrientation(UIImageOrientation orientation) {
  const auto tag = static_cast<std::uint8_t>(exifTag(orientation));
  return {'E', 'x', 'i', 'f', 0, 0,
          'M', 'M', 0, 42, 0, 0, 0, 8,  // big-endian TIFF header, first directory at 8
          0, 1,                          // one entry
          0x01, 0x12, 0, kShortType, 0, 0, 0, 1, 0, tag, 0, 0,
          0, 0, 0, 0};                   // no next directory
}

}  // namespace platform
