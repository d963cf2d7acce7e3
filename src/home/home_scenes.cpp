#include "src/home/home_scenes.h"

#include "platform/ui/nib.h"
#include "platform/ui/storyboard.h"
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
  platform::UIStoryboard::registerScene("Main", "HomeViewController",
                                        [] { return std::make_shared<HomeViewController>(); });
  platform::UIStoryboard::registerScene("Calendar", "CalendarViewController",
                                        [] { return std::make_shared<CalendarViewController>(); });
  platform::UIStoryboard::registerScene("Calendar", "AppointmentsViewController",
                                        [] { return std::make_shared<AppointmentsViewController>(); });
  platform::UIStoryboard::registerScene("Main", "EczemaSurveysViewController",
                                        [] { return std::make_shared<EczemaSurveysViewController>(); });
  platform::UIStoryboard::registerScene("Main", "FlaresHomeViewController",
                                        [] { return std::make_shared<FlaresHomeViewController>(); });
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
