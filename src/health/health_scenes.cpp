#include "src/health/health_scenes.h"

#include "platform/ui/storyboard.h"
#include "src/health/data_view_controller.h"
#include "src/health/zoreda_zov_uzerevov_service.h"

namespace app {

namespace {

template <class Screen>
void registerScene(const char* storyboard, const char* identifier) {
  platform::UIStoryboard::registerScene(storyboard, identifier, [] { return std::make_shared<Screen>(); });
}

}  // namespace

void registerHealthScenes() {
  registerScene<DataViewController>("Main", "DataViewController");
  registerHealthDataSync();
}

}  // namespace app
