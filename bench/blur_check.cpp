// The on-device blur measure (grey, 3 x 3 Laplacian, mean and variance) of a full camera photo
// against OpenCV's Laplacian and meanStdDev on the same pixels, single thread. Without OpenCV
// only the app's own measure is timed.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "bench/support/camera_photo.h"
#include "bench/support/paired_timing.h"
#include "platform/graphics/cg_image.h"
#include "src/base/image_quality_check.h"

#ifdef VELM_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

#ifdef VELM_HAVE_OPENCV
// Grey, the 4-neighbour Laplacian, then mean and standard deviation: the same steps with OpenCV.
double openCVStdDev(const platform::CGImage& image) {
  const cv::Mat rgba(static_cast<int>(image.height()), static_cast<int>(image.width()), CV_8UC4,
                     const_cast<std::uint8_t*>(image.data().data()), image.bytesPerRow());
  cv::Mat grey, laplacian;
  cv::cvtColor(rgba, grey, cv::COLOR_RGBA2GRAY);
  cv::Laplacian(grey, laplacian, CV_16S, 1, 1, 0, cv::BORDER_REPLICATE);
  cv::Scalar mean, deviation;
  cv::meanStdDev(laplacian, mean, deviation);
  return deviation[0];
}

// Both measures in every iteration, taking turns going first, each timed by its thread's CPU
// clock: on a machine busy with other work, wall-clock ratios swing with the load. Five
// repetitions show the spread.
void BM_BlurCheckAgainstOpenCV(benchmark::State& state) {
  cv::setNumThreads(1);
  const auto image = bench::cameraPhoto();
  bench_support::runPaired(
      state, {"ours", "opencv", 1e3, "ms", true},
      [&image] { benchmark::DoNotOptimize(app::laplacianStatistics(*image)); },
      [&image] { benchmark::DoNotOptimize(openCVStdDev(*image)); });
}
BENCHMARK(BM_BlurCheckAgainstOpenCV)->Unit(benchmark::kMillisecond)->MinTime(3)->Repetitions(5);
#endif

void BM_BlurCheck(benchmark::State& state) {
  const auto image = bench::cameraPhoto();
  for (auto _ : state) benchmark::DoNotOptimize(app::laplacianStatistics(*image));
}
BENCHMARK(BM_BlurCheck)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
