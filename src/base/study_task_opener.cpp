#include "src/base/study_task_opener.h"

#include "platform/foundation/log.h"

namespace app {

namespace {
StudyTaskOpener& registeredTaskOpener() {
  static StudyTaskOpener opener;
  return opener;
}
StudyTaskNameCheck& registeredNameCheck() {
  static StudyTaskNameCheck check;
  return check;
}
}  // namespace

void setStudyTaskOpener(StudyTaskOpener opener, StudyTaskNameCheck opens) {
  registeredTaskOpener() = std::move(opener);
  registeredNameCheck() = std::move(opens);
}

bool opensStudyTask(const std::string& taskName) { return registeredNameCheck() && registeredNameCheck()(taskName); }

void openStudyTask(platform::UIViewController& screen, const std::string& idText, const std::string& taskName) {
  if (!registeredTaskOpener()) {
    platform::Log::warning("No study-task opener is registered");
    return;
  }
  registeredTaskOpener()(screen, idText, taskName);
}

}  // namespace app
