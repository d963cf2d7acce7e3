#pragma once

#include <optional>
#include <string>

#include "platform/ui/view_controller.h"
#include "src/home/segment_type.h"

namespace app {

// Opens the screen of a tapped task by its name, pushed on the screen's navigation controller
// with its values (TaskLaunchValues). Hides the screen's loading indicator first; an empty id
// text, no segment, the Completed segment, no name or a name the segment does not route open
// nothing.
void openTask(platform::UIViewController& screen, std::optional<SegmentType> segment,
              const std::optional<std::string>& idText, const std::optional<std::string>& taskName);

}  // namespace app
