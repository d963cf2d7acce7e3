// velm-study-server: the local stand-in for the study's back end, for demos and tests.
#include <csignal>
#include <iostream>
#include <string>

#include "server/study_server.h"

namespace {

study_server::StudyServer* running = nullptr;

int usage() {
  std::cerr << "usage: velm-study-server [--port N] [--data-dir FOLDER] [--demo-code CODE] "
               "[--approval-delay SECONDS]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  study_server::ServerSettings settings;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (i + 1 >= argc) return usage();
    const std::string value = argv[++i];
    try {
      if (option == "--port") {
        settings.port = std::stoi(value);
      } else if (option == "--data-dir") {
        settings.dataDir = value;
      } else if (option == "--demo-code") {
        settings.demoCode = value;
      } else if (option == "--approval-delay") {
        settings.approvalDelaySeconds = std::stoi(value);
      } else {
        return usage();
      }
    } catch (const std::exception&) {
      return usage();
    }
  }
  try {
    study_server::StudyServer server(settings, [](const std::string& line) { std::cout << line << std::endl; });
    running = &server;
    std::signal(SIGINT, [](int) { running->stop(); });
    std::signal(SIGTERM, [](int) { running->stop(); });
    server.run();
  } catch (const std::exception& error) {
    std::cerr << "velm-study-server: " << error.what() << std::endl;
    return 1;
  }
  return 0;
}
