#include "tests/support/app_test.h"

#include <random>
#include <string>

#include "platform/foundation/app_folders.h"
#include "platform/foundation/run_loop.h"

namespace testing_support {

void AppTest::SetUp() {
  std::random_device random;
  dataFolder_ = std::filesystem::temp_directory_path() /
                ("velm-test-" + std::to_string(random()) + "-" + std::to_string(random()));
  std::filesystem::create_directories(dataFolder_);
  platform::AppFolders::setDataRoot(dataFolder_);
  platform::RunLoop::main().reset();
}

void AppTest::TearDown() {
  platform::RunLoop::main().reset();
  platform::Clock::install(nullptr);
  std::error_code ignored;
  std::filesystem::remove_all(dataFolder_, ignored);
}

platform::TestClock& AppTest::useTestClock(platform::Date start) {
  clock_ = std::make_shared<platform::TestClock>(start);
  platform::Clock::install(clock_);
  return *clock_;
}

}  // namespace testing_support
