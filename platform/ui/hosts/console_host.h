#pragma once

#include <istream>
#include <ostream>

#include "platform/ui/hosts/launched_app.h"

namespace platform {

// A person at a terminal: shows the screen and takes commands from `input` while the main loop
// runs, so replies and timers land between commands. A command that cannot be carried out is
// reported and the session goes on. Ends at `quit` or the end of input; answers the exit status.
int runConsole(std::istream& input, std::ostream& output, LaunchedApp& app);

}  // namespace platform
