#pragma once

#include <istream>
#include <ostream>
#include <string>

#include "platform/ui/hosts/launched_app.h"

namespace platform {

// Carries out a script of host commands without a terminal, echoing each one and printing the
// screen after it. Answers 0 when every command was carried out (or `quit` came first), and 1
// at the first that could not be, with its line and reason written to `errors`.
int runScript(std::istream& script, const std::string& scriptName, std::ostream& output, std::ostream& errors,
              LaunchedApp& app);

}  // namespace platform
