#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/hosts/launched_app.h"

namespace platform {

// Launches the app as the phone does: the shared application, the app's delegate (which may hand
// the window to a scene delegate), else the initial scene of the "Main" storyboard; then runs
// the host the arguments choose:
//   (none)          headless: runs the main loop until it is stopped
//   --console       the screen as text after each command, commands from standard input
//   --script FILE   the same commands from FILE; non-zero at the first that cannot be done
// With nothing to show it says that no scene is registered and answers non-zero.
int UIApplicationMain(int argc, char** argv, const AppDelegateFactory& appDelegate);

// The same with the arguments (program name first) and the streams given, for running in-process.
struct HostStreams {
  std::istream& input;
  std::ostream& output;
  std::ostream& errors;
};
int UIApplicationMain(const std::vector<std::string>& arguments, const AppDelegateFactory& appDelegate,
                      HostStreams streams);

}  // namespace platform
