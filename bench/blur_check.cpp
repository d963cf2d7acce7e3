// The on-device blur measure (grey, 3 x 3 Laplacian, mean and variance) of a full camera photo
// against OpenCV's Laplacian and meanStdDev on the same pixels, single thread. Without OpenCV
// only the app's own measure is timed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>

#include "bench/support/camera_photo.h"
#include "platform/graphics/cg_image.h"
#include "src/base/image_quality_check.h"

#ifdef VELM_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

#ifdef VELM_HAVE_OPENCV
double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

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

// Each iteration times both measures back to back, so the ratio compares like with like.
void BM_BlurCheckAgainstOpenCV(benchmark::State& state) {
  cv::setNumThreads(1);
  const auto image = bench::cameraPhoto();
  double ours = 0, theirs = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const auto statistics = app::laplacianStatistics(*image);
    const auto middle = std::chrono::steady_clock::now();
    const double deviation = openCVStdDev(*image);
    const auto end = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(statistics);
    benchmark::DoNotOptimize(deviation);
    ours += seconds(middle - start);
    theirs += seconds(end - middle);
    state.SetIterationTime(seconds(middle - start));
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["opencv_ms"] = theirs * 1000 / n;
  state.counters["ours_ms"] = ours * 1000 / n;
  state.counters["ratio_ours_to_opencv"] = ours / theirs;
}
BENCHMARK(BM_BlurCheckAgainstOpenCV)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3);
#endif

void BM_BlurCheck(benchmark::State& state) {
  const auto image = bench::cameraPhoto();
  for (auto _ : state) benchmark::DoNotOptimize(app::laplacianStatistics(*image));
}
BENCHMARK(BM_BlurCheck)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
