// JPEG encoding of a full camera photo at quality 1.0 through UIImage against a bare
// libjpeg-turbo encode of the same pixels with the same settings.
#include <benchmark/benchmark.h>

#include <jpeglib.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "bench/camera_photo.h"
#include "platform/graphics/image.h"

namespace {

std::size_t bareEncode(const platform::CGImage& image) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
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
  std::free(buffer);
  return size;
}

double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Each iteration times both encodes back to back, so the ratio compares like with like.
void BM_JpegEncodeQualityOne(benchmark::State& state) {
  const auto image = platform::UIImage::withCGImage(bench::cameraPhoto());
  double ours = 0, bare = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const platform::Data bytes = image->jpegData(1.0);
    const auto middle = std::chrono::steady_clock::now();
    const std::size_t bareBytes = bareEncode(*image->cgImage());
    const auto end = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(bytes.data());
    benchmark::DoNotOptimize(bareBytes);
    ours += seconds(middle - start);
    bare += seconds(end - middle);
    state.SetIterationTime(seconds(middle - start));
  }
  state.counters["bare_ms"] = bare * 1000 / static_cast<double>(state.iterations());
  state.counters["uiimage_ms"] = ours * 1000 / static_cast<double>(state.iterations());
  state.counters["ratio_uiimage_to_bare"] = ours / bare;
}
BENCHMARK(BM_JpegEncodeQualityOne)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
