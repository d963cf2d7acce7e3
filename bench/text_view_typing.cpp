// Typing a long note into a text view through the console host's driver, one key at a time with a
// turn of the main loop after each, as `type` does: the time should grow with the length of the
// text, not with its square (the study server takes notes of up to 64,000 characters).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/support/data_folder.h"
#include "platform/foundation/app_folders.h"
#include "platform/ui/application.h"
#include "platform/ui/driver/screen_driver.h"
#include "platform/ui/text/text_view.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/window.h"

namespace {

// Words of a note, wrapping over many lines.
std::string noteOfLength(std::size_t length) {
  const std::string words = "itchy patch behind the knee, worse at night after a warm bath; ";
  std::string note;
  while (note.size() < length) note += words;
  note.resize(length);
  return note;
}

// One word with no space to break at, which the view must break between its characters.
std::string unbrokenRunOfLength(std::size_t length) { return std::string(length, 'a'); }

void TypeIntoTextView(benchmark::State& state, std::string (*textOfLength)(std::size_t)) {
  bench_support::DataFolder folder("typing");
  platform::AppFolders::setDataRoot(folder.path());
  const std::string note = textOfLength(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    platform::UIApplication::shared().reset();
    auto window = std::make_shared<platform::UIWindow>();
    window->makeKeyAndVisible();
    auto screen = std::make_shared<platform::UIViewController>();
    window->setRootViewController(screen);
    auto notes = std::make_shared<platform::UITextView>(platform::CGRect{16, 100, 358, 300});
    notes->setAccessibilityIdentifier("notes");
    screen->view()->addSubview(notes);
    platform::ScreenDriver driver;
    state.ResumeTiming();
    if (!driver.type("#notes", note)) state.SkipWithError("the text view took no typing");
    state.PauseTiming();
    window.reset();
    platform::UIApplication::shared().reset();
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK_CAPTURE(TypeIntoTextView, words, noteOfLength)
    ->RangeMultiplier(4)
    ->Range(1000, 64000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK_CAPTURE(TypeIntoTextView, unbroken_run, unbrokenRunOfLength)
    ->RangeMultiplier(4)
    ->Range(1000, 64000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

BENCHMARK_MAIN();
