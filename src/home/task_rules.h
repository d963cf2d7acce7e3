#pragma once

#include <optional>
#include <string>

#include "src/home/segment_type.h"

namespace app {

// The names a tapped home row opens from.
bool isAcceptedTaskName(const std::string& name);

// Where a task's name leads. A survey opens "SurveyViewController" with `surveyTitle`.
struct TaskRoute {
  std::string storyboard;
  std::string identifier;
  std::optional<std::string> surveyTitle;
  bool animated = true;
};

// The screen the task opens from the segment, or none for a name the segment does not open.
// The Completed segment opens nothing.
std::optional<TaskRoute> routeForTask(const std::string& name, SegmentType segment);

// A read of a task list shows the task `taskId` named `name` handed in (on the flare tasks where
// `flare`): a step of its questionnaire left in doubt went with it, so it is settled, and told on
// the next screen that holds nothing of the participant's (the list that read it).
void taskHandedIn(const std::string& name, const std::string& taskId, bool flare);

}  // namespace app
