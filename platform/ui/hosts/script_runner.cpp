/*
 * Feeds a script line by line to one `CommandSession`, once the main loop has gone idle and the
 * opening screen is printed.
 */
#include "platform/ui/hosts/script_runner.h"

#include "platform/foundation/run_loop.h"
#include "platform/ui/hosts/command_session.h"

namespace platform {

int runScript(std::istream& script, const std::string& scriptName, std::ostream& output, std::ostream& errors,
              LaunchedApp& app) {
  CommandSession session(output, app);
  RunLoop::main().runUntilIdle();
  session.printScreen();
  std::string line;
  // Blank and comment lines count too, so the number in an error matches the script's own line.
  for (int number = 1; std::getline(script, line); ++number) {
    output << "> " << line << '\n';
    auto result = session.execute(line);
    if (result.outcome == CommandSession::Outcome::quit) break;
    if (result.outcome == CommandSession::Outcome::failed) {
      errors << scriptName << ':' << number << ": " << line << ": " << result.message << std::endl;
      return 1;
    }
  }
  return 0;
}

}  // namespace platform
