#include "tests/e2e/failing_gateway.h"

#include <httplib.h>

#include <poll.h>
#include <sys/socket.h>

#include <chrono>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <utility>

// httplib's own serving of one connection, private to it; reached by its name, as the study
// server reaches it.
bool httplibServeConnection(httplib::Server* server, int socket) asm("_ZN7httplib6Server24process_and_close_socketEi");

namespace e2e {
namespace {

// The connection the gateway's thread serves, so a handler can end it without a reply.
thread_local int servedSocket = -1;

class GatewayServer : public httplib::Server {
 private:
  bool process_and_close_socket(int socket) override {
    servedSocket = socket;
    return httplibServeConnection(this, socket);
  }
};

// httplib reads a form's parts as it takes the call and keeps no raw body of it, so
// the gateway writes the parts out again, in one order and with one boundary, so that a form sent
// twice with the same parts is the same bytes twice.
void passFormOn(const httplib::Request& request, httplib::Request& passed) {
  const std::string boundary = "velm-gateway-3f9c1a7e5b2d4860";
  std::string body;
  for (const auto& [name, part] : request.files) {
    body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"";
    if (!part.filename.empty()) body += "; filename=\"" + part.filename + "\"";
    body += "\r\n";
    if (!part.content_type.empty()) body += "Content-Type: " + part.content_type + "\r\n";
    body += "\r\n" + part.content + "\r\n";
  }
  body += "--" + boundary + "--\r\n";
  passed.headers.erase("Content-Type");
  passed.headers.emplace("Content-Type", "multipart/form-data; boundary=" + boundary);
  passed.body = std::move(body);
}

}  // namespace

FailingGateway::FailingGateway(int serverPort) : serverPort_(serverPort), server_(std::make_unique<GatewayServer>()) {
  const httplib::Server::Handler handler = [this](const httplib::Request& request, httplib::Response& response) {
    std::function<void(const std::string&, const std::string&)> comes;
    {
      std::lock_guard lock(mutex_);
      arrivals_.push_back({request.method, request.path, request.has_header("Idempotency-Key"),
                           std::chrono::system_clock::now()});
      comes = whenCallComes_;
    }
    if (comes) comes(request.method, request.path);
    if (const int status = failureFor(request.method, request.path)) {
      response.status = status;
      response.set_content(status == 404 ? "Not Found" : "Bad Gateway", "text/plain");
      return;
    }
    const auto [fate, number] = admit(request.method, request.path);
    // The next call goes on once this one has its answer, so the server meets them in order.
    struct Turn {
      FailingGateway& gateway;
      bool passed = false;
      void pass() {
        if (!std::exchange(passed, true)) gateway.passTurn();
      }
      ~Turn() { pass(); }
    } turn{*this};
    if (fate == Fate::dropped) {
      ::shutdown(servedSocket, SHUT_RDWR);
      std::lock_guard lock(mutex_);
      ++dropped_;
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
    if (request.is_multipart_form_data()) passFormOn(request, passed);
    if (fate == Fate::replyWithheld) {
      // The program waits from the moment its call came, not only once the server has answered.
      std::thread kept([this, socket = servedSocket, call = Call{request.method, request.path}, number] {
        withholdReply(socket, call, number);
      });
      client.send(passed);
      turn.pass();
      kept.join();
      return;
    }
    const auto answer = client.send(passed);
    if (answer && fate == Fate::replyLost) {
      std::function<void()> act;
      {
        std::lock_guard lock(mutex_);
        act = whenReplyLost_;
      }
      if (act) act();
      // The server has answered; the program never hears it: the connection ends unanswered.
      ::shutdown(servedSocket, SHUT_RDWR);
      std::lock_guard lock(mutex_);
      ++lost_;
      return;
    }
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

void FailingGateway::loseReply(const std::string& method, const std::string& path, int nth) {
  std::lock_guard lock(mutex_);
  const Call call{method, "/api/" + path};
  losing_[call].insert(counted_[call] + nth);
}

void FailingGateway::whenReplyLost(std::function<void()> act) {
  std::lock_guard lock(mutex_);
  whenReplyLost_ = std::move(act);
}

void FailingGateway::dropCall(const std::string& method, const std::string& path, int nth) {
  std::lock_guard lock(mutex_);
  const Call call{method, "/api/" + path};
  dropping_[call].insert(counted_[call] + nth);
}

void FailingGateway::withholdReplyUntilNextCall(const std::string& method, const std::string& path, int nth) {
  std::lock_guard lock(mutex_);
  const Call call{method, "/api/" + path};
  withholding_[call].insert(counted_[call] + nth);
}

void FailingGateway::withholdReply(int socket, const Call& call, int number) {
  constexpr std::string_view processing = "HTTP/1.1 102 Processing\r\n\r\n";
  const auto givingUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  std::unique_lock lock(mutex_);
  while (counted_[call] <= number && std::chrono::steady_clock::now() < givingUp) {
    lock.unlock();
    ::send(socket, processing.data(), processing.size(), MSG_NOSIGNAL);
    lock.lock();
    letOn_.wait_for(lock, std::chrono::milliseconds(500));
  }
  lock.unlock();
  // Silence now: the program's time-out runs out, and it closes its end.
  pollfd closed{socket, POLLRDHUP, 0};
  ::poll(&closed, 1, 120'000);
  ::shutdown(socket, SHUT_RDWR);
  lock.lock();
  ++lost_;
}

void FailingGateway::holdFrom(const std::string& method, const std::string& path, int nth,
                              std::chrono::seconds pause) {
  std::lock_guard lock(mutex_);
  const Call call{method, "/api/" + path};
  holding_[call] = {counted_[call] + nth, pause};
}

void FailingGateway::passTurn() {
  std::lock_guard lock(mutex_);
  ++ticketLetOn_;
  letOn_.notify_all();
}

int FailingGateway::lostReplies() {
  std::lock_guard lock(mutex_);
  return lost_;
}

int FailingGateway::droppedCalls() {
  std::lock_guard lock(mutex_);
  return dropped_;
}

std::vector<FailingGateway::Arrival> FailingGateway::arrivals() {
  std::lock_guard lock(mutex_);
  return arrivals_;
}

void FailingGateway::whenCallComes(std::function<void(const std::string&, const std::string&)> act) {
  std::lock_guard lock(mutex_);
  whenCallComes_ = std::move(act);
}

FailingGateway::Admission FailingGateway::admit(const std::string& method, const std::string& path) {
  std::unique_lock lock(mutex_);
  const Call call{method, path};
  const int number = ++counted_[call];
  if (const auto held = holding_.find(call); held != holding_.end() && held->second.first == number) {
    heldUntil_ = std::chrono::steady_clock::now() + held->second.second;
  }
  // A withheld call's wait for the next one ends as it comes.
  letOn_.notify_all();
  const std::uint64_t ticket = nextTicket_++;
  letOn_.wait(lock, [&] { return ticket == ticketLetOn_; });
  // A held call keeps every later one behind it until the pause is over.
  while (std::chrono::steady_clock::now() < heldUntil_) letOn_.wait_until(lock, heldUntil_);
  const auto chosen = [&call, number](std::map<Call, std::set<int>>& calls) {
    const auto found = calls.find(call);
    return found != calls.end() && found->second.erase(number) > 0;
  };
  if (chosen(dropping_)) return {Fate::dropped, number};
  if (chosen(withholding_)) return {Fate::replyWithheld, number};
  return {chosen(losing_) ? Fate::replyLost : Fate::passed, number};
}

}  // namespace e2e
