#include <csignal>
#include <cstdlib>
#include <memory>

#include "platform/foundation/app_folders.h"
#include "platform/ui/hosts/application_main.h"
#include "src/shell/app_delegate.h"
#include "src/shell/app_scenes.h"

int main(int argc, char** argv) {
  // A write past the file-size limit then fails with EFBIG, which the app reports, instead of
  // ending the process without a word.
  std::signal(SIGXFSZ, SIG_IGN);
  // The data folder: VELM_DATA_DIR when set, else ~/.local/share/velm-qir.
  platform::AppFolders::setAppName("velm-qir");
  if (const char* folder = std::getenv("VELM_DATA_DIR"); folder && *folder) platform::AppFolders::setDataRoot(folder);
  app::registerAppScenes();
  return platform::UIApplicationMain(argc, argv, [] { return std::make_shared<app::AppDelegate>(); });
}
