#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/foundation/clock.h"

namespace testing_support {

// Base fixture: each test gets its own temporary data folder and an empty main run loop.
// Tests where time matters call `useTestClock()`; the system clock returns after the test.
class AppTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  platform::TestClock& useTestClock(platform::Date start = platform::Date(1'700'000'000));
  const std::filesystem::path& dataFolder() const { return dataFolder_; }

 private:
  std::filesystem::path dataFolder_;
  std::shared_ptr<platform::TestClock> clock_;
};

}  // namespace testing_support
