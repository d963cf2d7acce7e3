#pragma once

#include "src/base/app_config.h"
#include "tests/support/app_test.h"
#include "tests/support/test_back_end.h"

namespace app {

// A test whose app reaches the test back end: the API base URL points at it for the test, and
// the settings return to what they were afterwards.
class BackEndTest : public testing_support::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    saved_ = AppConfig::shared();
    AppConfig::shared().apiBaseURL = backEnd.baseURL() + "api/";
  }
  void TearDown() override {
    AppConfig::shared() = saved_;
    AppTest::TearDown();
  }

  testing_support::TestBackEnd backEnd;

 private:
  AppConfig saved_;
};

}  // namespace app
