// A gallery month walked through the real screens, as a participant does: the month list, one
// month of 30 camera photographs (12 MP JPEG) shown as its strips' thumbnails, one strip opened
// on the details screen's tiles, and one tile's photograph in the full-screen review. The test
// back end serves the pictures over loopback. The process's peak resident memory over the walk,
// above what it held just before (the app's baseline), against one full decoded photograph, gives
// "ratio_peak_to_full_photo" (kept at 3 or under); "month_MB" and "details_MB" are the peak by
// the time those screens show all their pictures. Medians over the iterations.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/support/camera_photo.h"
#include "bench/support/data_folder.h"
#include "platform/foundation/app_folders.h"
#include "platform/foundation/device.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/user_defaults.h"
#include "platform/graphics/image.h"
#include "platform/net/reachability.h"
#include "platform/security/keychain.h"
#include "platform/ui/application.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/driver/screen_driver.h"
#include "platform/ui/storyboard.h"
#include "platform/ui/window.h"
#include "src/base/app_config.h"
#include "src/base/session_store.h"
#include "src/gallery/custom_week_view.h"
#include "src/gallery/photo_collection_view_cell.h"
#include "src/gallery/photo_details_view_controller.h"
#include "src/gallery/week_wise_photos_view_controller.h"
#include "src/shell/app_scenes.h"
#include "tests/support/test_back_end.h"

namespace {

constexpr int kPhotographs = 30;
constexpr int kAdditional = 10;
constexpr double kTimeout = 60;

// The five body sections with all four parts taken (20 thumbnails) and ten additional photographs:
// 30 in the month. The additional strip opens on ten tiles.
std::string monthReply() {
  using nlohmann::json;
  const std::pair<const char*, std::vector<const char*>> sections[] = {
      {"FullBody", {"frontOfYourBody", "leftSideOfYourBody", "rightSideOfYourBody", "backOfYourBody"}},
      {"Head And Neck", {"backOfHeadAndNeck", "frontOfHeadAndNeck", "leftSideOfHeadAndNeck", "rightSideOfHeadAndNeck"}},
      {"Lower Body",
       {"backOfYourLowerBody", "frontOfYourLowerBody", "leftSideOfYourLowerBody", "rightSideOfYourLowerBody"}},
      {"Standardized CloseUp", {"part1", "part2", "part3", "part4"}},
      {"Upper Body",
       {"backOfUpperBody", "frontOfYourUpperBody", "leftSideofYourUpperBody", "rightSideofYourUpperBody"}},
  };
  json data = json::object();
  int number = 0;
  for (const auto& [section, parts] : sections) {
    for (const char* part : parts) {
      data[section][part] = json::array({{{"imageUrl", "month"},
                                          {"filename", {"photo" + std::to_string(++number) + ".jpg"}},
                                          {"name", std::string(part)},
                                          {"lastModifiedDate", "2024-03-07 10:22:01"}}});
    }
  }
  json additional = json::array();
  for (int k = 1; k <= kAdditional; ++k) {
    additional.push_back({{"imageUrl", "extra"},
                          {"filename", {"extra" + std::to_string(k) + ".jpg"}},
                          {"name", "Extra " + std::to_string(k)}});
  }
  data["additionalImages"]["additionalImages"] = additional;
  return json{{"data", data}}.dump();
}

// Resident and peak resident bytes of this process.
struct Resident {
  double now = 0;
  double peak = 0;
};

Resident resident() {
  std::ifstream status("/proc/self/status");
  Resident found;
  std::string key;
  double kilobytes = 0;
  while (status >> key) {
    if (key == "VmRSS:" && status >> kilobytes) found.now = kilobytes * 1024;
    if (key == "VmHWM:" && status >> kilobytes) found.peak = kilobytes * 1024;
  }
  return found;
}

// Starts the peak over from what is resident now.
void resetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.flush();
  if (!clear) throw std::runtime_error("cannot reset the peak resident size");
}

void runUntil(const std::function<bool()>& done, const char* what) {
  if (!platform::RunLoop::main().runUntil(done, kTimeout)) throw std::runtime_error(std::string("no ") + what);
}

template <class Screen>
std::shared_ptr<Screen> topScreen(const platform::UINavigationController& navigation) {
  return std::dynamic_pointer_cast<Screen>(navigation.topViewController());
}

int thumbnailsShown(const app::WeekWisePhotosViewController& month) {
  int shown = 0;
  for (const auto& info : app::gallerySections()) {
    for (const auto& view : month.strip(info.section).scrollView->subviews()) {
      auto thumbnail = std::dynamic_pointer_cast<app::CustomWeekView>(view);
      if (thumbnail && thumbnail->imageView->image()) ++shown;
    }
  }
  return shown;
}

int tilesShown(const app::PhotoDetailsViewController& details) {
  int shown = 0;
  for (int item = 0; item < kAdditional; ++item) {
    auto tile = std::dynamic_pointer_cast<app::PhotoCollectionViewCell>(
        details.photosCollectionView->cellForItem(platform::IndexPath{0, item}));
    if (tile && tile->imageView->image()) ++shown;
  }
  return shown;
}

void tap(platform::ScreenDriver& driver, const char* query) {
  if (const auto tapped = driver.tap(query); !tapped) {
    throw std::runtime_error(std::string("cannot tap ") + query + ": " + tapped.error());
  }
  platform::RunLoop::main().runUntilIdle();
}

// The peak resident bytes once each step is shown: the month, the details, the review.
struct StepPeaks {
  double month = 0, details = 0, review = 0;
};

// The month list, the month, the additional strip's details, the review of its first tile; the
// screens are let go at the end.
StepPeaks walkTheGallery(platform::UIWindow& window) {
  StepPeaks peaks;
  platform::ScreenDriver driver;
  auto list = platform::UIStoryboard::named("PhotoGallery")->instantiateViewController("PhotoGalleryViewController");
  auto navigation = platform::UINavigationController::withRoot(list);
  window.setRootViewController(navigation);
  runUntil([&] { return static_cast<bool>(driver.find("Month 1")); }, "month list");
  tap(driver, "Month 1");
  auto month = topScreen<app::WeekWisePhotosViewController>(*navigation);
  if (!month) throw std::runtime_error("the month did not open");
  runUntil([&] { return thumbnailsShown(*month) == kPhotographs; }, "thumbnails");
  peaks.month = resident().peak;
  // The additional photographs' strip is the last, below the fold.
  if (const auto scrolled = driver.scroll("#monthStripsScrollView", "bottom"); !scrolled) {
    throw std::runtime_error("cannot scroll to the additional strip: " + scrolled.error());
  }
  tap(driver, "#additionalOuterView");
  auto details = topScreen<app::PhotoDetailsViewController>(*navigation);
  if (!details) throw std::runtime_error("the strip did not open");
  runUntil([&] { return tilesShown(*details) == kAdditional; }, "tiles");
  peaks.details = resident().peak;
  tap(driver, "Extra 1");
  runUntil([&] { return navigation->presentedViewController() != nullptr; }, "review");
  platform::RunLoop::main().runUntilIdle();
  peaks.review = resident().peak;
  navigation->dismiss(false);
  window.setRootViewController(nullptr);
  platform::RunLoop::main().runUntilIdle();
  return peaks;
}

double median(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

// The test back end in a process of its own, so that its copies of the pictures it sends do not
// count as the app's memory; forked before this process starts any thread. Answers the back end's
// port and the size of the photograph it serves; it ends when `stop` closes.
struct BackEndProcess {
  pid_t pid = 0;
  int port = 0;
  double jpegBytes = 0;
  int stop = -1;
};

BackEndProcess startBackEnd() {
  int ready[2], stop[2];
  if (pipe(ready) != 0 || pipe(stop) != 0) throw std::runtime_error("no pipe");
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("no fork");
  if (pid == 0) {
    close(ready[0]);
    close(stop[1]);
    const platform::Data jpeg = platform::UIImage::withCGImage(bench::cameraPhoto())->jpegData(0.9);
    const std::string picture(jpeg.begin(), jpeg.end());
    testing_support::TestBackEnd backEnd;
    backEnd.reply("GET", "/api/affectedAreaImage/getImageMonthsAndStatusForQir",
                  testing_support::ScriptedReply(200, R"({"data":{"1":"Completed"}})"));
    backEnd.reply("GET", "/api/affectedAreaImage/getImagesByMonthForQirStudy",
                  testing_support::ScriptedReply(200, monthReply()));
    for (const char* path : {"/api/kestrin/surveyImages/getImage", "/api/affectedAreaImage/getAffectedAreaImage"}) {
      backEnd.reply("GET", path, testing_support::ScriptedReply(200, picture).typed("image/jpeg"));
    }
    const int sent[2] = {backEnd.port(), static_cast<int>(jpeg.size())};
    if (write(ready[1], sent, sizeof sent) != sizeof sent) _exit(1);
    char ignored;
    while (read(stop[0], &ignored, 1) > 0) {
    }
    _exit(0);
  }
  close(ready[1]);
  close(stop[0]);
  int received[2] = {0, 0};
  const bool got = read(ready[0], received, sizeof received) == sizeof received;
  close(ready[0]);
  if (!got) throw std::runtime_error("the back end did not start");
  return {pid, received[0], static_cast<double>(received[1]), stop[1]};
}

void stopBackEnd(const BackEndProcess& backEnd) {
  close(backEnd.stop);
  int status = 0;
  waitpid(backEnd.pid, &status, 0);
}

void BM_GalleryMonthScreens(benchmark::State& state) {
  const BackEndProcess backEnd = startBackEnd();
  bench_support::DataFolder folder("gallery");
  platform::AppFolders::setDataRoot(folder.path());
  platform::RunLoop::main().reset();
  platform::UserDefaults::resetStandard();
  platform::Keychain::resetStandard();
  platform::Reachability::shared().setReachable(true);
  platform::Device::set({.localeIdentifier = "en_US", .timeZoneIdentifier = "UTC"});
  platform::UserDefaults::standard().set(std::int64_t{7}, app::SessionKey::userId);
  platform::UserDefaults::standard().set(std::string("3"), app::SessionKey::studySelected);
  platform::UIApplication::shared().reset();
  platform::UIStoryboard::removeAllScenes();
  app::registerAppScenes();
  app::AppConfig::shared().apiBaseURL = "http://127.0.0.1:" + std::to_string(backEnd.port) + "/api/";

  auto window = std::make_shared<platform::UIWindow>();
  window->makeKeyAndVisible();
  // Once unmeasured: fonts, scenes and connections the first walk sets up stay for later ones.
  walkTheGallery(*window);

  const double fullPhoto = static_cast<double>(bench::kPhotoWidth * bench::kPhotoHeight * 4);
  std::vector<double> above, month, details, seconds;
  for (auto _ : state) {
    malloc_trim(0);
    const double baseline = resident().now;
    resetPeak();
    const auto start = std::chrono::steady_clock::now();
    const StepPeaks peaks = walkTheGallery(*window);
    month.push_back(peaks.month - baseline);
    details.push_back(peaks.details - baseline);
    seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    above.push_back(resident().peak - baseline);
  }
  state.counters["jpeg_MB"] = backEnd.jpegBytes / (1 << 20);
  state.counters["full_photo_MB"] = fullPhoto / (1 << 20);
  state.counters["month_MB"] = median(month) / (1 << 20);
  state.counters["details_MB"] = median(details) / (1 << 20);
  state.counters["peak_above_baseline_MB"] = median(above) / (1 << 20);
  state.counters["ratio_peak_to_full_photo"] = median(above) / fullPhoto;
  state.counters["walk_ms"] = median(seconds) * 1e3;
  window.reset();
  platform::UIApplication::shared().reset();
  stopBackEnd(backEnd);
}
BENCHMARK(BM_GalleryMonthScreens)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
