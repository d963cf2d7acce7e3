/*
 * Reads JPEG bytes into RGBA bitmaps and writes bitmaps back as JPEG through libjpeg-turbo. Both
 * directions wrap the library's state in an object whose destructor frees it, because errors leave
 * as exceptions from inside library calls. Decoding goes from header to size check, orientation,
 * output settings and then rows; libjpeg depends on that order. Encoding sends its bytes through a
 * destination that grows the result in place.
 */
#include "platform/graphics/jpeg_codec.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <utility>
#include <vector>

#include <jpeglib.h>

#include "platform/graphics/exif.h"
#include "platform/graphics/image_limits.h"

namespace platform {

namespace {

// libjpeg reports a fatal error by calling error_exit; leave through an exception instead of
// its default exit().
struct JpegFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

[[noreturn]] void throwOnError(j_common_ptr info) {
  char message[JMSG_LENGTH_MAX];
  (*info->err->format_message)(info, message);
  throw JpegFailure(message);
}

// libjpeg would print its warnings to stderr by default.
void ignoreMessage(j_common_ptr /*info*/) {}

struct Decompressor {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  Decompressor() {
    // The error manager has to be in place before the create call, which can itself report an
    // error. `info` keeps a pointer to `errors`, so the object must not be copied or moved.
    info.err = jpeg_std_error(&errors);
    errors.error_exit = throwOnError;
    errors.output_message = ignoreMessage;
    jpeg_create_decompress(&info);
  }
  ~Decompressor() { jpeg_destroy_decompress(&info); }
};

// Compressed bytes go straight into the Data the caller receives, so the encode copies its
// output no more than a bare libjpeg encode into its own memory buffer does. The first guess
// holds a full-quality photo; a larger output doubles the buffer as libjpeg's does.
struct DataDestination : jpeg_destination_mgr {
  Data bytes;
  explicit DataDestination(std::size_t firstGuess) : jpeg_destination_mgr() {
    // The floor keeps the buffer from starting at zero, which doubling could never enlarge.
    bytes.resize(std::max<std::size_t>(firstGuess, 4096));
    init_destination = [](j_compress_ptr info) {
      auto& self = *static_cast<DataDestination*>(info->dest);
      self.next_output_byte = self.bytes.data();
      self.free_in_buffer = self.bytes.size();
    };
    empty_output_buffer = [](j_compress_ptr info) -> boolean {
      auto& self = *static_cast<DataDestination*>(info->dest);
      // libjpeg calls this when the buffer is full, so its whole size counts as used. Resizing may
      // move the storage, hence the fresh pointer: a full 4096 bytes become 8192 and writing goes
      // on at offset 4096.
      const std::size_t used = self.bytes.size();
      self.bytes.resize(used * 2);
      self.next_output_byte = self.bytes.data() + used;
      self.free_in_buffer = self.bytes.size() - used;
      return TRUE;
    };
    term_destination = [](j_compress_ptr info) {
      auto& self = *static_cast<DataDestination*>(info->dest);
      // Cuts the unused tail: 8192 bytes with 3000 still free leave 5192.
      self.bytes.resize(self.bytes.size() - self.free_in_buffer);
    };
  }
};

struct Compressor {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  Compressor() {
    info.err = jpeg_std_error(&errors);
    errors.error_exit = throwOnError;
    errors.output_message = ignoreMessage;
    jpeg_create_compress(&info);
  }
  ~Compressor() { jpeg_destroy_compress(&info); }
};

// libjpeg-turbo scales by eighths; a side comes out as ceil(side * eighths / 8).
unsigned eighthsCovering(std::size_t width, std::size_t height, CGSize covering) {
  // Tries the smallest scale first. For 4000 x 3000 covering 1000 x 700, one eighth gives 500 x
  // 375, too small, and two give 1000 x 750, so the answer is 2. When nothing smaller covers, the
  // full size is used.
  for (unsigned eighths = 1; eighths < 8; ++eighths) {
    const auto scaled = [eighths](std::size_t side) { return static_cast<CGFloat>((side * eighths + 7) / 8); };
    if (scaled(width) >= covering.width && scaled(height) >= covering.height) return eighths;
  }
  return 8;
}

}  // namespace

bool looksLikeJpeg(const Data& bytes) {
  return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

std::optional<DecodedJpeg> decodeJpeg(const Data& bytes, std::optional<CGSize> covering) {
  if (!looksLikeJpeg(bytes)) return std::nullopt;
  try {
    Decompressor d;
    jpeg_mem_src(&d.info, bytes.data(), bytes.size());
    // Must come before the header is read, since libjpeg skips APP1 segments it was not asked to
    // keep.
    jpeg_save_markers(&d.info, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&d.info, TRUE);
    // Measured on the stored size, even when `covering` would shrink the result, and before
    // decompression starts.
    if (std::size_t{d.info.image_width} * d.info.image_height > ImageLimits::current().maximumPixels) {
      return std::nullopt;
    }
    DecodedJpeg decoded;
    // APP1 also carries data other than EXIF, so the search goes on until a segment yields an
    // orientation.
    for (auto* marker = d.info.marker_list; marker != nullptr; marker = marker->next) {
      if (marker->marker != JPEG_APP0 + 1) continue;
      if (auto orientation = readExifOrientation(marker->data, marker->data_length)) {
        decoded.orientation = *orientation;
        break;
      }
    }
    // Reading the header sets a default colour space, so this choice has to follow it and precede
    // the start.
    d.info.out_color_space = JCS_EXT_RGBA;
    if (covering) {
      // `covering` describes the upright picture while scaling works on stored sides: 300 x 400
      // shown through `right` asks for 400 x 300 stored.
      const CGSize stored = swapsWidthAndHeight(decoded.orientation) ? CGSize{covering->height, covering->width}
                                                                     : *covering;
      d.info.scale_num = eighthsCovering(d.info.image_width, d.info.image_height, stored);
      d.info.scale_denom = 8;
    }
    jpeg_start_decompress(&d.info);
    // The output size is read after the start because scaling has then been applied to it.
    const std::size_t width = d.info.output_width, height = d.info.output_height;
    const std::size_t stride = width * 4;
    Data pixels(stride * height);
    while (d.info.output_scanline < d.info.output_height) {
      // `output_scanline` advances as rows are read, so it both places the next row and ends the
      // loop.
      JSAMPROW row = pixels.data() + d.info.output_scanline * stride;
      jpeg_read_scanlines(&d.info, &row, 1);
    }
    jpeg_finish_decompress(&d.info);
    decoded.image = CGImage::create(width, height, std::move(pixels), stride);
    if (decoded.image == nullptr) return std::nullopt;
    return decoded;
  } catch (const JpegFailure&) {
    return std::nullopt;
  }
}

// No bytes for an image with a side beyond what JPEG can hold, as the phone answers no data.
Data encodeJpeg(const CGImage& image, CGFloat quality, UIImageOrientation orientation) {
  if (image.width() > JPEG_MAX_DIMENSION || image.height() > JPEG_MAX_DIMENSION) return {};
  // Half a byte per pixel: a 1000 x 800 picture starts with 400,000 bytes.
  DataDestination destination(image.width() * image.height() / 2);
  Compressor c;
  c.info.dest = &destination;
  c.info.image_width = static_cast<JDIMENSION>(image.width());
  c.info.image_height = static_cast<JDIMENSION>(image.height());
  c.info.input_components = 4;
  c.info.in_color_space = JCS_EXT_RGBA;
  // The defaults are derived from the input colour space, so that is set first. They also reset
  // the quality, which therefore comes after.
  jpeg_set_defaults(&c.info);
  const int scaled = static_cast<int>(std::lround(std::clamp(quality, 0.0, 1.0) * 100));
  // Quality 0, or 0.004 rounded down to 0, is raised to 1.
  jpeg_set_quality(&c.info, std::max(scaled, 1), TRUE);
  jpeg_start_compress(&c.info, TRUE);
  if (orientation != UIImageOrientation::up) {
    const Data exif = exifBlockWithOrientation(orientation);
    // libjpeg takes extra markers only between the start and the first row.
    jpeg_write_marker(&c.info, JPEG_APP0 + 1, exif.data(), static_cast<unsigned>(exif.size()));
  }
  while (c.info.next_scanline < c.info.image_height) {
    auto row = const_cast<JSAMPROW>(image.pixel(0, c.info.next_scanline));
    jpeg_write_scanlines(&c.info, &row, 1);
  }
  jpeg_finish_compress(&c.info);
  // Finishing has already trimmed the buffer. A member is not moved implicitly on return, so the
  // move avoids a copy.
  return std::move(destination.bytes);
}

}  // namespace platform
