#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "server/caller_address.h"
#include "server/connection_guard.h"
#include "server/dispatcher.h"
#include "server/open_files.h"
#include "server/study_state.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}

namespace study_server {

class GuardedServer;

// velm-study-server: answers the app's calls under "/api/", the image-quality check under
// "/quality/" and the weather service under "/weather/", over HTTP on loopback.
class StudyServer {
 public:
  StudyServer(ServerSettings settings, std::function<void(const std::string&)> console);
  ~StudyServer();

  // Binds the port (a free one when the settings say 0) and answers on a thread of its own.
  void start();
  // Answers on the calling thread until `stop`, which may come from another thread at any time,
  // before the server answers too.
  void run();
  void stop();
  int port() const { return port_; }
  // What the handlers share, for tools and tests that look beside the calls.
  StudyState& state() { return state_; }
  // What judges the connections, for tests that look at its accounting.
  ConnectionGuard& guard() { return guard_; }

 private:
  void bind();
  bool refusedAtHeader(const httplib::Request& request, httplib::Response& response);
  // The request as the dispatcher reads it, its body not yet read.
  Request headOf(const httplib::Request& request) const;
  // Answers every request that cannot be read as its sender meant with a refusal.
  void refuseUnreadable();
  StudyState state_;
  Dispatcher dispatcher_;
  CallerAddresses callers_;
  // Raised before the guard is sized by it.
  OpenFileLimit openFiles_;
  ConnectionGuard guard_;
  std::unique_ptr<GuardedServer> http_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<bool> stopAsked_ = false;
};

}  // namespace study_server
