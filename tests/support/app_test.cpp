/*
 * Gives each test a fresh folder under the system's temporary directory and puts process-wide
 * platform state back around it. The data root moves before the stores reset, so they reopen in
 * the new folder.
 */
#include "tests/support/app_test.h"

#include <random>
#include <string>

#include "platform/foundation/app_folders.h"
#include "platform/foundation/device.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/user_defaults.h"
#include "platform/net/reachability.h"
#include "platform/security/keychain.h"

namespace testing_support {

void AppTest::SetUp() {
  std::random_device random;
  dataFolder_ = std::filesystem::temp_directory_path() /
                ("velm-test-" + std::to_string(random()) + "-" + std::to_string(random()));
  std::filesystem::create_directories(dataFolder_);
  platform::AppFolders::setDataRoot(dataFolder_);
  platform::RunLoop::main().reset();
  // The stores read their files again, from this test's folder.
  platform::UserDefaults::resetStandard();
  platform::Keychain::resetStandard();
  platform::Reachability::shared().setReachable(true);
}

void AppTest::TearDown() {
  platform::RunLoop::main().reset();
  platform::Clock::install(nullptr);
  platform::Device::reset();
  // With an error code passed in, a failed removal does not throw out of the teardown.
  std::error_code ignored;
  std::filesystem::remove_all(dataFolder_, ignored);
}

// The fixture shares ownership of the clock, so the reference holds until the next call or the
// fixture's end.
platform::TestClock& AppTest::useTestClock(platform::Date start) {
  clock_ = std::make_shared<platform::TestClock>(start);
  platform::Clock::install(clock_);
  return *clock_;
}

}  // namespace testing_support
