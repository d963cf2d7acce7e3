#include <memory>

#include "platform/ui/hosts/application_main.h"
#include "src/shell/app_delegate.h"
#include "src/shell/app_scenes.h"

int main(int argc, char** argv) {
  app::registerAppScenes();
  return platform::UIApplicationMain(argc, argv, [] { return std::make_shared<app::AppDelegate>(); });
}
