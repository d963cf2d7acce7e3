#include "tests/e2e/failing_gateway.h"

#include <httplib.h>

#include <chrono>
#include <stdexcept>

namespace e2e {

FailingGateway::FailingGateway(int serverPort) : serverPort_(serverPort), server_(std::make_unique<httplib::Server>()) {
  const httplib::Server::Handler handler = [this](const httplib::Request& request, httplib::Response& response) {
    if (const int status = failureFor(request.method, request.path)) {
      response.status = status;
      response.set_content(status == 404 ? "Not Found" : "Bad Gateway", "text/plain");
      return;
    }
    httplib::Client client("127.0.0.1", serverPort_);
    client.set_read_timeout(120, 0);
    httplib::Request passed;
    passed.method = request.method;
    passed.path = request.target;
    for (const auto& [name, value] : request.headers) {
      if (name == "Host" || name == "Content-Length" || name == "Accept-Encoding" || name == "REMOTE_ADDR" ||
          name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT") {
        continue;
      }
      passed.headers.emplace(name, value);
    }
    passed.body = request.body;
    const auto answer = client.send(passed);
    if (!answer) {
      response.status = 502;
      response.set_content("Bad Gateway", "text/plain");
      return;
    }
    response.status = answer->status;
    for (const auto& [name, value] : answer->headers) {
      if (name != "Content-Length" && name != "Transfer-Encoding" && name != "Connection" && name != "Content-Type" &&
          name != "Content-Encoding") {
        response.headers.emplace(name, value);
      }
    }
    response.set_content(answer->body, answer->get_header_value("Content-Type"));
  };
  server_->Get(".*", handler).Post(".*", handler).Put(".*", handler).Patch(".*", handler).Delete(".*", handler);
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("the gateway could not bind a port");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FailingGateway::~FailingGateway() {
  server_->stop();
  thread_.join();
}

void FailingGateway::fail(const std::string& method, const std::string& path, int times, int status) {
  std::lock_guard lock(mutex_);
  failures_[{method, "/api/" + path}] = {times, status};
}

int FailingGateway::failureFor(const std::string& method, const std::string& path) {
  std::lock_guard lock(mutex_);
  const auto found = failures_.find({method, path});
  if (found == failures_.end() || found->second.first <= 0) return 0;
  --found->second.first;
  return found->second.second;
}

}  // namespace e2e
