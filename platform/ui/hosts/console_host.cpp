#include "platform/ui/hosts/console_host.h"

#include <future>
#include <string>
#include <thread>

#include "platform/foundation/run_loop.h"
#include "platform/ui/hosts/command_session.h"

namespace platform {

namespace {

constexpr const char* prompt = "> ";

}  // namespace

int runConsole(std::istream& input, std::ostream& output, LaunchedApp& app) {
  CommandSession session(output, app);
  RunLoop& loop = RunLoop::main();
  loop.post([&] {
    output << "Commands: tap TEXT|#id, type #id TEXT, done, draw #id, alert BUTTON, back, wait SECONDS, "
              "wait-for TEXT [SECONDS], wait-for-gone TEXT [SECONDS], settle [SECONDS], background SECONDS, snapshot FILE, "
              "screen, quit\n";
    session.printScreen();
    output << prompt << std::flush;
  });
  // Reading blocks, so it happens beside the main loop; each line is carried out on the loop,
  // and the next is read only once the screen after it has been printed.
  std::thread reader([&] {
    std::string line;
    for (bool more = true; more;) {
      const bool gotLine = static_cast<bool>(std::getline(input, line));
      std::promise<bool> finished;
      auto done = finished.get_future();
      loop.post([&, gotLine] {
        bool stop = !gotLine;
        if (gotLine) {
          auto result = session.execute(line);
          if (result.outcome == CommandSession::Outcome::failed) output << "error: " << result.message << '\n';
          stop = result.outcome == CommandSession::Outcome::quit;
        }
        if (stop) {
          loop.stop();
        } else {
          output << prompt << std::flush;
        }
        finished.set_value(stop);
      });
      more = !done.get();
    }
  });
  loop.run();
  reader.join();
  output << '\n';
  return 0;
}

}  // namespace platform
