#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace httplib {
class Server;
}  // namespace httplib

namespace e2e {

// A gateway on a loopback port of its own in front of the study server, as a back end's gateway
// stands in front of its services: it passes every call on and hands back the server's answer,
// except the first few of a call it is told to fail, which get the gateway's own status (a 404
// for a back end that lacks the call, a 502 for a service that is down).
class FailingGateway {
 public:
  explicit FailingGateway(int serverPort);
  ~FailingGateway();
  FailingGateway(const FailingGateway&) = delete;
  FailingGateway& operator=(const FailingGateway&) = delete;

  // The next `times` calls of `method` to `path` (under "/api/", without the query) get `status`.
  void fail(const std::string& method, const std::string& path, int times, int status);
  std::string baseURL() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  // The status a call gets from the gateway itself, or 0 when it goes on to the server.
  int failureFor(const std::string& method, const std::string& path);

  int serverPort_;
  int port_ = 0;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  std::mutex mutex_;
  // (method, path) -> (calls left to fail, status).
  std::map<std::pair<std::string, std::string>, std::pair<int, int>> failures_;
};

}  // namespace e2e
