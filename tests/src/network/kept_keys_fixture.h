#pragma once

#include <cstdint>

#include "platform/foundation/app_folders.h"
#include "platform/foundation/user_defaults.h"
#include "src/base/session_store.h"
#include "src/network/kept_things.h"
#include "tests/support/app_test.h"

namespace app {

// A participant signed in (7) on a data folder of their own, and the program started again on it.
class KeptKeysFixture : public testing_support::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    signIn(7);
  }
  static void signIn(std::int64_t participant) { platform::UserDefaults::standard().set(participant, SessionKey::userId); }
  // The program started again on the same data folder: the kept keys are read from their file.
  void restart() {
    const auto kept = dataFolder();
    platform::AppFolders::setDataRoot(kept / "elsewhere");
    KeptThings::shared();
    platform::AppFolders::setDataRoot(kept);
  }
};

}  // namespace app
