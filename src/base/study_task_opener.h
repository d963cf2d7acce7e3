#pragma once

#include <functional>
#include <string>

#include "platform/ui/view_controller.h"

namespace app {

// Opens a study task's screen by the task's name and id text, pushed on `screen`'s navigation
// controller as home's Pending list opens it. The home subsystem registers how, and which names
// its Pending list opens; until it does, nothing opens (logged).
using StudyTaskOpener =
    std::function<void(platform::UIViewController& screen, const std::string& idText, const std::string& taskName)>;
using StudyTaskNameCheck = std::function<bool(const std::string& taskName)>;

void setStudyTaskOpener(StudyTaskOpener opener, StudyTaskNameCheck opens);
void openStudyTask(platform::UIViewController& screen, const std::string& idText, const std::string& taskName);
// Whether home's Pending list opens a current task of this name.
bool opensStudyTask(const std::string& taskName);

}  // namespace app
