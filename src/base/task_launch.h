#pragma once

#include <optional>
#include <string>

namespace app {

// The values a study task's screen is opened with. Each screen reads the ones it has a use for:
// the survey its id, title and flare flag; the diary `isFromTasks` and the flare flag; the
// medication-usage questionnaire `taskID` and the flare flag; the adverse-event questionnaire
// `taskID`; the photograph hub the flare flag.
struct TaskLaunchValues {
  std::optional<std::string> surveyId;
  std::optional<std::string> surveyTitle;
  std::optional<std::string> taskID;
  bool isFlare = false;
  bool isFromTasks = false;
};

// Implemented by the screens the home and calendar open for a task; they receive their values
// before they are pushed.
class TaskLaunchTarget {
 public:
  virtual ~TaskLaunchTarget() = default;
  virtual void prepareForTask(const TaskLaunchValues& values) = 0;
};

}  // namespace app
