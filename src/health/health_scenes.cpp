#include "src/health/health_scenes.h"

#include "platform/ui/storyboard.h"
#include "src/health/data_view_controller.h"
#include "src/health/environmental_factors_view_controller.h"
#include "src/health/lab_data_list_view_controller.h"
#include "src/health/physical_activity_view_controller.h"
#include "src/health/sleep_measure_view_controller.h"
#include "src/health/show_lab_data_view_controller.h"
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
  registerScene<PhysicalActivityViewController>("Main", "PhysicalActivityViewController");
  registerScene<SleepMeasureViewController>("Main", "SleepMeasureViewController");
  registerScene<EnvironmentalFactorsViewController>("Main", "EnvironmentalFactorsViewController");
  // No screen opens the lab list; it is reached through the registry by its class name.
  registerScene<LabDataListViewController>("Lab", "LabDataListViewController");
  registerScene<ShowLabDataViewController>("Lab", "ShowLabDataViewController");
  registerHealthDataSync();
}

}  // namespace app
