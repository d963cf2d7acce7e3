// JPEG encoding of a full camera photo at quality 1.0 through UIImage against a bare
// libjpeg-turbo encode of the same pixels with the same settings, each handing back the
// compressed bytes. The counter "ratio_uiimage_to_bare" is the UIImage encode's time over the
// bare one's.
#include <benchmark/benchmark.h>

#include <jpeglib.h>

#include <cstdlib>
#include <memory>

#include "bench/support/camera_photo.h"
#include "bench/support/paired_timing.h"
#include "platform/graphics/image.h"

namespace {

// The compressed bytes in libjpeg's own memory buffer, freed by the caller.
struct BareJpeg {
  unsigned char* bytes = nullptr;
  unsigned long size = 0;
};

BareJpeg bareEncode(const platform::CGImage& image) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  BareJpeg jpeg;
  jpeg_mem_dest(&info, &jpeg.bytes, &jpeg.size);
  info.image_width = static_cast<JDIMENSION>(image.width());
  info.image_height = static_cast<JDIMENSION>(image.height());
  info.input_components = 4;
  info.in_color_space = JCS_EXT_RGBA;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 100, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    auto row = const_cast<JSAMPROW>(image.pixel(0, info.next_scanline));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return jpeg;
}

void BM_JpegEncodeQualityOne(benchmark::State& state) {
  const auto image = platform::UIImage::withCGImage(bench::cameraPhoto());
  // Each side's bytes live until that side is timed again, so neither frees inside the other's
  // time.
  platform::Data ours;
  BareJpeg bare;
  bench_support::runPaired(
      state, {.ours = "uiimage", .unitsPerSecond = 1e3, .unit = "ms", .threadCpuTime = true},
      [&] { ours = image->jpegData(1.0); },
      [&] {
        std::free(bare.bytes);
        bare = bareEncode(*image->cgImage());
      });
  std::free(bare.bytes);
}
BENCHMARK(BM_JpegEncodeQualityOne)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
