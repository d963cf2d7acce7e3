#include "server/pictures.h"

#include <cstdio>
// After cstdio: jpeglib.h uses FILE and size_t without including their headers.
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <vector>

namespace study_server {
namespace {

struct JpegFailure {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

// The coefficients a progressive decoding keeps: every block of every component, 64 samples of
// two bytes each.
std::uint64_t coefficientBytes(const jpeg_decompress_struct& decoder) {
  const auto blocks = [](std::uint64_t size, int factor, int largest) {
    return (size * factor + 8 * std::uint64_t(largest) - 1) / (8 * std::uint64_t(largest));
  };
  std::uint64_t bytes = 0;
  for (int c = 0; c < decoder.num_components; ++c) {
    const jpeg_component_info& component = decoder.comp_info[c];
    bytes += blocks(decoder.image_width, component.h_samp_factor, decoder.max_h_samp_factor) *
             blocks(decoder.image_height, component.v_samp_factor, decoder.max_v_samp_factor) * 64 * 2;
  }
  return bytes;
}

// Grey from a row of cyan, magenta, yellow and black, as RGB's luma would weigh them. Adobe's
// files keep each ink inverted (255 for none).
void greyFromInks(const unsigned char* inks, std::vector<unsigned char>& grey, bool inverted) {
  for (std::size_t x = 0; x < grey.size(); ++x) {
    unsigned light[4];
    for (int ink = 0; ink < 4; ++ink) light[ink] = inverted ? inks[4 * x + ink] : 255u - inks[4 * x + ink];
    const unsigned red = light[0] * light[3] / 255, green = light[1] * light[3] / 255, blue = light[2] * light[3] / 255;
    grey[x] = static_cast<unsigned char>((77 * red + 150 * green + 29 * blue) >> 8);
  }
}

}  // namespace

JpegReading readGreyJpeg(const std::string& bytes, unsigned scaleDenominator, std::size_t memoryBudget,
                         const std::function<void(const unsigned char* pixels, std::size_t width)>& row) {
  if (!bytes.starts_with("\xFF\xD8")) return {JpegRefusal::notAJpeg};
  jpeg_decompress_struct decoder{};
  JpegFailure failure{};
  // Made before the jump point, so a jump back never leaves its scope.
  std::vector<unsigned char> pixels;
  decoder.err = jpeg_std_error(&failure.manager);
  failure.manager.error_exit = [](j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegFailure*>(info->err)->jump, 1);
  };
  // Warnings are counted, not printed.
  failure.manager.emit_message = [](j_common_ptr info, int level) {
    if (level < 0) ++info->err->num_warnings;
  };
  if (setjmp(failure.jump)) {
    jpeg_destroy_decompress(&decoder);
    return {JpegRefusal::notAJpeg};
  }
  jpeg_create_decompress(&decoder);
  jpeg_mem_src(&decoder, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  jpeg_read_header(&decoder, TRUE);
  // A few bytes can declare a picture of billions of pixels.
  std::optional<JpegRefusal> refusal;
  if (std::uint64_t{decoder.image_width} * decoder.image_height > maximumPicturePixels) {
    refusal = JpegRefusal::tooManyPixels;
  } else if (decoder.progressive_mode && coefficientBytes(decoder) > memoryBudget) {
    refusal = JpegRefusal::tooLargeToDecode;
  }
  if (refusal) {
    jpeg_destroy_decompress(&decoder);
    return {refusal};
  }
  // Whatever else the decoder would keep of the whole picture (with its rounding to whole
  // blocks) fails it past the budget rather than growing.
  decoder.mem->max_memory_to_use = static_cast<long>(memoryBudget + memoryBudget / 8);
  // The decoder turns every colour space into grey but those of printing inks, which it gives
  // as they are, to be made grey here.
  const bool inks = decoder.jpeg_color_space == JCS_CMYK || decoder.jpeg_color_space == JCS_YCCK;
  decoder.out_color_space = inks ? JCS_CMYK : JCS_GRAYSCALE;
  decoder.scale_denom = scaleDenominator;
  jpeg_start_decompress(&decoder);
  pixels.resize(std::size_t{decoder.output_width} * static_cast<std::size_t>(decoder.output_components));
  std::vector<unsigned char> grey(decoder.output_width);
  while (decoder.output_scanline < decoder.output_height) {
    unsigned char* line = pixels.data();
    jpeg_read_scanlines(&decoder, &line, 1);
    if (inks) {
      greyFromInks(pixels.data(), grey, decoder.saw_Adobe_marker);
      row(grey.data(), grey.size());
    } else {
      row(pixels.data(), pixels.size());
    }
  }
  jpeg_finish_decompress(&decoder);
  const int warnings = static_cast<int>(failure.manager.num_warnings);
  const std::size_t trailing = decoder.src->bytes_in_buffer;
  jpeg_destroy_decompress(&decoder);
  return {std::nullopt, warnings, trailing};
}

bool isWholeJpegPicture(const std::string& bytes) {
  // Every pixel is read, at an eighth of the size: a fault anywhere in the data shows.
  const JpegReading reading = readGreyJpeg(bytes, 8, decodingBudget, [](const unsigned char*, std::size_t) {});
  return !reading.refusal && reading.warnings == 0 && reading.trailingBytes == 0;
}

namespace {

struct PngInput {
  const std::string& bytes;
  std::size_t read = 0;
  std::jmp_buf jump;
  int warnings = 0;
};

}  // namespace

bool isWholePngPicture(const std::string& bytes) {
  if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) != 0) return false;
  PngInput input{bytes, 0, {}, 0};
  png_structp png = png_create_read_struct(
      PNG_LIBPNG_VER_STRING, &input,
      [](png_structp reader, png_const_charp) { std::longjmp(static_cast<PngInput*>(png_get_error_ptr(reader))->jump, 1); },
      [](png_structp reader, png_const_charp) { ++static_cast<PngInput*>(png_get_error_ptr(reader))->warnings; });
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // Made before the jump point, so a jump back never leaves its scope.
  std::vector<unsigned char> row;
  if (!info || setjmp(input.jump)) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &input, [](png_structp reader, png_bytep out, png_size_t length) {
    auto& from = *static_cast<PngInput*>(png_get_io_ptr(reader));
    if (length > from.bytes.size() - from.read) png_error(reader, "cut short");
    std::copy_n(from.bytes.data() + from.read, length, out);
    from.read += length;
  });
  // A few bytes can declare a picture of billions of pixels, or a chunk of gigabytes.
  png_set_user_limits(png, 1'000'000, 1'000'000);
  png_set_chunk_malloc_max(png, decodingBudget);
  png_read_info(png, info);
  const std::uint64_t width = png_get_image_width(png, info);
  const std::uint64_t height = png_get_image_height(png, info);
  bool whole = width * height <= maximumPicturePixels;
  if (whole) {
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    row.resize(png_get_rowbytes(png, info));
    for (int pass = 0; pass < passes; ++pass) {
      for (std::uint64_t line = 0; line < height; ++line) png_read_row(png, row.data(), nullptr);
    }
    png_read_end(png, info);
    whole = input.warnings == 0 && input.read == bytes.size();
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return whole;
}

bool DecodingTurns::inTurn(const std::function<void()>& decode) {
  {
    std::unique_lock lock(mutex_);
    ++waiting_;
    const bool given = free_.wait_for(lock, wait_, [this] { return taken_ < count_; });
    --waiting_;
    if (!given) return false;
    ++taken_;
  }
  struct Given {
    DecodingTurns& turns;
    ~Given() {
      {
        std::lock_guard guard(turns.mutex_);
        --turns.taken_;
      }
      turns.free_.notify_one();
    }
  } given{*this};
  decode();
  return true;
}

int DecodingTurns::waiting() {
  std::lock_guard guard(mutex_);
  return waiting_;
}

}  // namespace study_server
