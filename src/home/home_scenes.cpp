#include "src/home/home_scenes.h"

#include "platform/ui/nib.h"
#include "src/base/study_task_opener.h"
#include "src/home/appointments_view_controller.h"
#include "src/home/calendar_view_controller.h"
#include "src/home/eczema_surveys_view_controller.h"
#include "src/home/flares_home_view_controller.h"
#include "src/home/home_view_controller.h"
#include "src/home/surveys_list_table_view_cell.h"
#include "src/home/task_routing.h"
#include "src/home/task_rules.h"
#include "src/components/tasks_table_view_cell.h"
#include "src/base/screen_registration.h"

namespace app {

namespace {

template <class Cell>
void registerCellNib(const char* name) {
  platform::UINib::registerNib(name, [name](platform::UIResponder*) {
    return std::make_shared<Cell>(platform::UITableViewCell::Style::defaultStyle, name);
  });
}

}  // namespace

void registerHomeScenes() {
  registerScreen<HomeViewController>("Main", "HomeViewController");
  registerScreen<CalendarViewController>("Calendar", "CalendarViewController");
  registerScreen<AppointmentsViewController>("Calendar", "AppointmentsViewController");
  registerScreen<EczemaSurveysViewController>("Main", "EczemaSurveysViewController");
  registerScreen<FlaresHomeViewController>("Main", "FlaresHomeViewController");
  // Other subsystems' screens (the notification list) open a pending task as the Pending list does.
  setStudyTaskOpener(
      [](platform::UIViewController& screen, const std::string& idText, const std::string& taskName) {
        openTask(screen, SegmentType::Pending, idText, taskName);
      },
      isAcceptedTaskName);
  registerCellNib<TasksTableViewCell>(TasksTableViewCell::nibName);
  registerCellNib<SurveysListTableViewCell>(SurveysListTableViewCell::nibName);
}

}  // namespace app
