#include "platform/ui/hosts/application_main.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>

#include "platform/foundation/run_loop.h"
#include "platform/foundation/secure_file.h"
#include "platform/foundation/user_defaults.h"
#include "platform/ui/hosts/command_session.h"
#include "platform/ui/hosts/console_host.h"
#include "platform/ui/hosts/script_runner.h"

namespace platform {

namespace {

struct HostChoice {
  enum class Kind { headless, console, script } kind = Kind::headless;
  std::string scriptPath;
  // Drawn when the console or script session ends.
  std::optional<std::string> snapshotPath;
};

std::optional<HostChoice> chooseHost(const std::vector<std::string>& arguments, std::string& problem) {
  HostChoice choice;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    if (arguments[i] == "--console") {
      choice.kind = HostChoice::Kind::console;
    } else if (arguments[i] == "--script" && i + 1 < arguments.size()) {
      choice.kind = HostChoice::Kind::script;
      choice.scriptPath = arguments[++i];
    } else if (arguments[i] == "--snapshot" && i + 1 < arguments.size()) {
      choice.snapshotPath = arguments[++i];
    } else {
      problem = arguments[i] == "--script" || arguments[i] == "--snapshot"
                    ? arguments[i] + " needs a file"
                    : "unknown argument " + arguments[i];
      return std::nullopt;
    }
  }
  return choice;
}

}  // namespace

int UIApplicationMain(const std::vector<std::string>& arguments, const AppDelegateFactory& appDelegate,
                      HostStreams streams) {
  const std::string program =
      arguments.empty() ? "app" : std::filesystem::path(arguments.front()).filename().string();
  std::string problem;
  auto host = chooseHost(arguments, problem);
  if (!host) {
    streams.errors << program << ": " << problem << "\nusage: " << program << " [--console | --script FILE] [--snapshot FILE]\n";
    return 2;
  }
  std::ifstream script;
  if (host->kind == HostChoice::Kind::script) {
    script.open(host->scriptPath);
    if (!script) {
      streams.errors << program << ": cannot read the script " << host->scriptPath << '\n';
      return 2;
    }
  }

  // As a phone does for an app that starts again: nothing a cut-short run was writing survives.
  SecureFile::sweepTemporaryCopies();
  LaunchedApp app;
  if (!app.launch(appDelegate)) {
    streams.errors << program << ": the app delegate stopped the launch\n";
    return 1;
  }
  if (!app.showsSomething()) {
    streams.errors << program << ": no scene is registered, so there is no screen to show\n";
    return 1;
  }

  int status = 0;
  switch (host->kind) {
    case HostChoice::Kind::console:
      status = runConsole(streams.input, streams.output, app);
      break;
    case HostChoice::Kind::script:
      status = runScript(script, host->scriptPath, streams.output, streams.errors, app);
      break;
    case HostChoice::Kind::headless:
      RunLoop::main().run();
      break;
  }
  // The app ends here, told so; what it set is saved before it goes.
  app.terminate();
  UserDefaults::standard().synchronize();
  if (host->snapshotPath) {
    if (auto written = writeSnapshot(ScreenDriver(), *host->snapshotPath); !written) {
      streams.errors << program << ": " << written.error() << '\n';
      return 1;
    }
  }
  return status;
}

int UIApplicationMain(int argc, char** argv, const AppDelegateFactory& appDelegate) {
  return UIApplicationMain(std::vector<std::string>(argv, argv + argc), appDelegate,
                           HostStreams{std::cin, std::cout, std::cerr});
}

}  // namespace platform
