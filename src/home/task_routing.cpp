/*
 * Takes a tapped task from its name to a pushed screen: routeForTask picks the storyboard and
 * identifier, the screen is created, given its launch values and pushed. Each failed check returns
 * before the shared navigation flags change.
 */
#include "src/home/task_routing.h"

#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/storyboard.h"
#include "src/base/loading_indicator.h"
#include "src/base/navigation_flags.h"
#include "src/base/task_launch.h"
#include "src/home/task_rules.h"

namespace app {

void openTask(platform::UIViewController& screen, std::optional<SegmentType> segment,
              const std::optional<std::string>& idText, const std::optional<std::string>& taskName) {
  hideLoader(screen.view());
  // Only an id that is present but empty stops here; a missing one goes on and gets a default
  // below, "0" for a survey and "" for other tasks.
  if (idText && idText->empty()) return;
  if (!segment || !taskName) return;
  const auto route = routeForTask(*taskName, *segment);
  if (!route) return;
  auto storyboard = platform::UIStoryboard::named(route->storyboard);
  auto next = storyboard ? storyboard->instantiateViewController(route->identifier) : nullptr;
  auto navigation = screen.navigationController();
  if (!next || !navigation) return;

  TaskLaunchValues values;
  values.isFlare = segment == SegmentType::Flare;
  if (route->surveyTitle) {
    values.surveyId = idText.value_or("0");
    values.surveyTitle = route->surveyTitle;
  } else {
    values.taskID = idText.value_or("");
  }
  if (*taskName == "Voice diary") {
    isFromSideMenu = true;
    isTabBarItemSelected = false;
    values.isFromTasks = true;
  }
  // The values go in before the push, so the screen has them before it is shown.
  if (auto* target = dynamic_cast<TaskLaunchTarget*>(next.get())) target->prepareForTask(values);
  navigation->pushViewController(next, route->animated);
}

}  // namespace app
