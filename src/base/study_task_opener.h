#pragma once

#include <functional>
#include <string>

#include "platform/ui/view_controller.h"

namespace app {

// Opens a study task's screen by the task's name and id text, pushed on `screen`'s navigation
// controller as home's Pending list opens it. The home subsystem registers how; until it does,
// nothing opens (logged).
using StudyTaskOpener =
    std::function<void(platform::UIViewController& screen, const std::string& idText, const std::string& taskName)>;

void setStudyTaskOpener(StudyTaskOpener opener);
void openStudyTask(platform::UIViewController& screen, const std::string& idText, const std::string& taskName);

}  // namespace app
