#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "platform/graphics/layer.h"
#include "platform/ui/driver/screen_driver.h"
#include "platform/ui/rendering/snapshot.h"
#include "tests/support/ui_test.h"

namespace platform {
namespace {

// The check is compiled into debug builds only, and so are its helpers.
#ifndef NDEBUG
struct OffMainTouch {
  const char* what;
  std::function<void()> touch;
};

void onAnotherThread(const std::function<void()>& touch) { std::thread(touch).join(); }
#endif

TEST_F(UITest, TouchingTheScreenOffTheMainThreadFailsInDebugBuilds) {
#ifdef NDEBUG
  GTEST_SKIP() << "the check is compiled into debug builds only";
#else
  // The child process starts afresh instead of forking a process that has threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto view = std::make_shared<UIView>(CGRect{0, 0, 100, 100});
  window->addSubview(view);
  const OffMainTouch touches[] = {
      {"adding a subview", [&] { view->addSubview(std::make_shared<UIView>()); }},
      {"moving a view", [&] { view->setFrame({10, 10, 50, 50}); }},
      {"laying a view out", [&] { view->layoutIfNeeded(); }},
      {"adding a sublayer", [&] { view->layer()->addSublayer(std::make_shared<CALayer>()); }},
      {"drawing a view", [&] { snapshotImage(*view); }},
      {"tapping through the driver", [] { ScreenDriver().tap("#anything"); }},
  };
  for (const auto& [what, touch] : touches) {
    EXPECT_DEATH(onAnotherThread(touch), "isMainThread") << what;
    // The same on the main thread is what every screen does.
    touch();
  }
#endif
}

}  // namespace
}  // namespace platform
