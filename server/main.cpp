// velm-study-server: the local stand-in for the study's back end, for demos and tests.
#include <pthread.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <thread>

#include "server/caller_address.h"
#include "server/study_server.h"
#include "server/study_state.h"
#include "server/study_zone.h"

namespace {

int usage() {
  std::cerr << "usage: velm-study-server [--port N] [--data-dir FOLDER] [--demo-code CODE] "
               "[--approval-delay SECONDS] [--trusted-proxy ADDRESS]... [--clock-ahead SECONDS] [--zone ZONE]\n"
               "A trusted proxy's X-Forwarded-For names the caller whose bounds its requests count against.\n"
               "--clock-ahead runs the server's clock that far ahead of the machine's, beside a phone whose clock was moved on.\n"
               "--zone names the time zone whose midnights split the study's days (\"Pacific/Kiritimati\"); the machine's by default.\n"
               "The image-quality service's account comes from VELM_IMAGE_QUALITY_USER and VELM_IMAGE_QUALITY_SECRET.\n";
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
      } else if (option == "--clock-ahead") {
        study_server::StudyState::moveClockOn(std::stoll(value));
      } else if (option == "--zone") {
        if (!study_server::isKnownZone(value)) return usage();
        settings.zone = value;
      } else if (option == "--trusted-proxy") {
        if (!study_server::canonicalAddress(value)) return usage();
        settings.trustedProxies.push_back(value);
      } else {
        return usage();
      }
    } catch (const std::exception&) {
      return usage();
    }
  }
  // The same variables as the app's, so that one account serves both; from the environment
  // rather than the command line, which every user of the machine can read.
  const char* qualityUser = std::getenv("VELM_IMAGE_QUALITY_USER");
  const char* qualitySecret = std::getenv("VELM_IMAGE_QUALITY_SECRET");
  if (qualityUser && *qualityUser && qualitySecret && *qualitySecret) settings.qualityAccount = {qualityUser, qualitySecret};
  // A write past a file-size limit then fails with EFBIG, answered 507 as a full disk is, rather
  // than ending the server.
  std::signal(SIGXFSZ, SIG_IGN);
  // SIGINT and SIGTERM stop the server from a thread that waits for them: stopping is no work for
  // a signal handler. Blocked here, before any thread starts, so that no other thread takes them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  try {
    study_server::StudyServer server(settings, [](const std::string& line) { std::cout << line << std::endl; });
    // Whichever comes first, a stop signal or the end of the run, settles it for the other.
    std::atomic<bool> settled = false;
    std::thread signalWaiter([&] {
      int signal = 0;
      sigwait(&stopSignals, &signal);
      if (!settled.exchange(true)) server.stop();
    });
    std::exception_ptr failure;
    try {
      server.run();
    } catch (...) {
      failure = std::current_exception();
    }
    if (!settled.exchange(true)) pthread_kill(signalWaiter.native_handle(), SIGTERM);
    signalWaiter.join();
    if (failure) std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    std::cerr << "velm-study-server: " << error.what() << std::endl;
    return 1;
  }
  return 0;
}
