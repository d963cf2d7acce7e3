#include "server/pictures.h"

#include <cstddef>
#include <cstdio>
// After cstdio: jpeglib.h uses FILE and size_t without including their headers.
#include <jpeglib.h>

#include <csetjmp>
#include <vector>

namespace study_server {
namespace {

// A progressive picture keeps all its coefficients while it decodes; past this the decoder
// stops rather than take more.
constexpr long maximumDecoderMemory = 256L * 1024 * 1024;

struct PictureCheckFailure {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

}  // namespace

bool isWholeJpegPicture(const std::string& bytes) {
  if (!bytes.starts_with("\xFF\xD8")) return false;
  jpeg_decompress_struct decoder{};
  PictureCheckFailure failure{};
  // Made before the jump point, so a jump back never leaves its scope.
  std::vector<unsigned char> row;
  decoder.err = jpeg_std_error(&failure.manager);
  failure.manager.error_exit = [](j_common_ptr info) {
    std::longjmp(reinterpret_cast<PictureCheckFailure*>(info->err)->jump, 1);
  };
  // Warnings (a picture cut short, corrupt data) are counted, not printed.
  failure.manager.emit_message = [](j_common_ptr info, int level) {
    if (level < 0) ++info->err->num_warnings;
  };
  if (setjmp(failure.jump)) {
    jpeg_destroy_decompress(&decoder);
    return false;
  }
  jpeg_create_decompress(&decoder);
  decoder.mem->max_memory_to_use = maximumDecoderMemory;
  jpeg_mem_src(&decoder, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  jpeg_read_header(&decoder, TRUE);
  if (std::uint64_t{decoder.image_width} * decoder.image_height > maximumPicturePixels) {
    jpeg_destroy_decompress(&decoder);
    return false;
  }
  // Every pixel is read, at an eighth of the size: a fault anywhere in the data shows.
  decoder.out_color_space = JCS_GRAYSCALE;
  decoder.scale_denom = 8;
  jpeg_start_decompress(&decoder);
  row.resize(decoder.output_width);
  while (decoder.output_scanline < decoder.output_height) {
    unsigned char* line = row.data();
    jpeg_read_scanlines(&decoder, &line, 1);
  }
  jpeg_finish_decompress(&decoder);
  const bool whole = failure.manager.num_warnings == 0;
  jpeg_destroy_decompress(&decoder);
  return whole;
}

}  // namespace study_server
