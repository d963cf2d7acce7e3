// The pictures of a gallery month: 30 camera photographs (12 MP JPEG) decoded for their tiles
// (110 x 120 points at 3 pixels a point) and kept while the month is listed, then one opened at
// full size for its details. The bitmap bytes held then, against one full decoded photograph,
// give "ratio_held_to_full_photo" (kept at 3 or under); the time is per tile.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "bench/support/camera_photo.h"
#include "platform/graphics/image.h"
#include "platform/graphics/image_cache.h"

namespace {

constexpr int kPhotographs = 30;
constexpr platform::CGSize kTilePixels{330, 360};

void BM_GalleryMonthTiles(benchmark::State& state) {
  const platform::Data jpeg = platform::UIImage::withCGImage(bench::cameraPhoto())->jpegData(0.9);
  const double fullPhotoBytes = static_cast<double>(bench::kPhotoWidth * bench::kPhotoHeight * 4);
  double held = 0, tileSeconds = 0;
  for (auto _ : state) {
    std::vector<std::shared_ptr<platform::UIImage>> tiles;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kPhotographs; ++i) tiles.push_back(platform::UIImage::fromData(jpeg, kTilePixels));
    tileSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const auto details = platform::UIImage::fromData(jpeg);
    held = static_cast<double>(platform::ImageCache::cost(*details));
    for (const auto& tile : tiles) held += static_cast<double>(platform::ImageCache::cost(*tile));
  }
  state.counters["held_MB"] = held / (1 << 20);
  state.counters["full_photo_MB"] = fullPhotoBytes / (1 << 20);
  state.counters["ratio_held_to_full_photo"] = held / fullPhotoBytes;
  state.counters["ms_per_tile"] = tileSeconds * 1e3 / kPhotographs / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GalleryMonthTiles)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
