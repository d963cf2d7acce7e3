/*
 * Registers the health screens, each under a group name and its class name, and then sets up the
 * health data sync through registerHealthDataSync.
 */
#include "src/health/health_scenes.h"

#include "src/health/data_view_controller.h"
#include "src/health/environmental_factors_view_controller.h"
#include "src/health/lab_data_list_view_controller.h"
#include "src/health/physical_activity_view_controller.h"
#include "src/health/sleep_measure_view_controller.h"
#include "src/health/show_lab_data_view_controller.h"
#include "src/health/zoreda_zov_uzerevov_service.h"
#include "src/base/screen_registration.h"

namespace app {

void registerHealthScenes() {
  // The second text repeats the class name as a plain literal, so the compiler does not notice
  // when a class is renamed and its text is not; a lookup by the new name would then miss it.
  registerScreen<DataViewController>("Main", "DataViewController");
  registerScreen<PhysicalActivityViewController>("Main", "PhysicalActivityViewController");
  registerScreen<SleepMeasureViewController>("Main", "SleepMeasureViewController");
  registerScreen<EnvironmentalFactorsViewController>("Main", "EnvironmentalFactorsViewController");
  // No screen opens the lab list; it is reached through the registry by its class name.
  registerScreen<LabDataListViewController>("Lab", "LabDataListViewController");
  registerScreen<ShowLabDataViewController>("Lab", "ShowLabDataViewController");
  registerHealthDataSync();
}

}  // namespace app
