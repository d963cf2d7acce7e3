#include "server/study_server.h"

#include <fcntl.h>
#include <httplib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <condition_variable>
#include <deque>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "server/form_reader.h"
#include "server/guarded_server.h"
#include "server/request_framing.h"

namespace study_server {
namespace {

// The largest request body, however it is sent: with a length or in chunks.
constexpr std::size_t maximumBody = 64 * 1024 * 1024;
// Threads serving connections at once: above the connection limits, so that a connection past
// them is still refused at once rather than left waiting for a thread.
constexpr std::size_t maximumWorkers = 4096;

// An answer's body goes out a slice at a time, each slice counted to the guard as the client
// takes it: a slow reader is judged by its progress, as a slow sender is.
constexpr std::size_t answerSlice = 64 * 1024;

// Sends `size` bytes read by `slice` (into a buffer, from an offset: how many it read) as the
// answer's body; `finished` runs once it has gone or the connection has ended.
void sendInSlices(httplib::Response& response, ConnectionGuard& guard, std::size_t size, const std::string& type,
                  std::function<ssize_t(char*, std::size_t, std::size_t)> slice, std::function<void()> finished) {
  guard.answerStarts();
  response.set_content_provider(
      size, type,
      [&guard, slice = std::move(slice)](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
        char chunk[answerSlice];
        const ssize_t read = slice(chunk, std::min(length, sizeof chunk), offset);
        if (read <= 0 || !sink.write(chunk, static_cast<std::size_t>(read))) return false;
        guard.answerSent(static_cast<std::size_t>(read));
        return true;
      },
      [finished = std::move(finished)](bool) { finished(); });
}

// A refusal the server answers before reading a request's body, or as soon as it is past a
// bound, ending the connection.
struct Refusal {
  int status;
  std::string reason;
};
const Refusal unreadable{400, unreadableReason};
const Refusal tooLarge{413, tooLargeReason};

// What the header says of the body, judged before any of it is read: a body the server would not
// read whole, or would read to another length than the sender meant, is refused, so that no byte
// of it is ever taken for a next request (behind a proxy's kept connection, another caller's).
// Each length is one plain number and each transfer coding "chunked" already: the head was read
// strictly before it got here (request_framing.h). A length is read by its value, its leading
// zeros however many.
std::optional<Refusal> bodyRefusal(const httplib::Request& request) {
  std::optional<std::uint64_t> length;
  for (std::size_t line = 0; line < request.get_header_value_count("Content-Length"); ++line) {
    const std::string text = request.get_header_value("Content-Length", line);
    const std::string_view digits = std::string_view(text).substr(std::min(text.find_first_not_of('0'), text.size()));
    const std::uint64_t value = digits.size() > 18 ? UINT64_MAX : digits.empty() ? 0 : std::stoull(std::string(digits));
    if (length && *length != value) return unreadable;
    length = value;
  }
  const std::size_t encodings = request.get_header_value_count("Transfer-Encoding");
  // A read, or a HEAD, carries no body: the server would leave one unread.
  if (request.method != "POST") {
    return encodings > 0 || length.value_or(0) > 0 ? std::optional(unreadable) : std::nullopt;
  }
  if (encodings > 0 && (length || encodings > 1)) return unreadable;
  if (length.value_or(0) > maximumBody) return tooLarge;
  return std::nullopt;
}

// The address a request comes from, for every bound kept by address (caller_address.h).
std::string callerOf(const CallerAddresses& callers, const httplib::Request& request) {
  std::vector<std::string> forwardedFor;
  const std::size_t lines = request.get_header_value_count("X-Forwarded-For");
  for (std::size_t line = 0; line < lines; ++line) forwardedFor.push_back(request.get_header_value("X-Forwarded-For", line));
  return callers.callerOf(request.remote_addr, forwardedFor);
}

// Sends a stored file as the answer's body, read as it goes out; a file gone since it was
// looked up is answered as none.
void sendFile(const Reply& reply, httplib::Response& response, ConnectionGuard& guard) {
  const int file = ::open(reply.file.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat status {};
  if (file < 0 || fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
    if (file >= 0) ::close(file);
    response.status = 404;
    response.set_content(failureReply(404, "No such file").body, "application/json");
    return;
  }
  response.status = reply.status;
  sendInSlices(
      response, guard, static_cast<std::size_t>(status.st_size), reply.contentType,
      [file](char* buffer, std::size_t length, std::size_t offset) {
        return pread(file, buffer, length, static_cast<off_t>(offset));
      },
      [file] { ::close(file); });
}

// Sends an answer's body from memory.
void sendBody(Reply reply, httplib::Response& response, ConnectionGuard& guard) {
  response.status = reply.status;
  const auto body = std::make_shared<const std::string>(std::move(reply.body));
  sendInSlices(
      response, guard, body->size(), reply.contentType,
      [body](char* buffer, std::size_t length, std::size_t offset) {
        return static_cast<ssize_t>(body->copy(buffer, length, offset));
      },
      [] {});
}

// One thread per connection being served, started when no idle one is waiting, so that slow
// connections never make the others queue behind them. A worker idle for its time ends; the next
// connection starts another.
class ConnectionWorkers : public httplib::TaskQueue {
 public:
  explicit ConnectionWorkers(std::chrono::milliseconds idleTime) : idleTime_(idleTime) {}

  void enqueue(std::function<void()> job) override {
    std::lock_guard guard(mutex_);
    jobs_.push_back(std::move(job));
    if (jobs_.size() > idle_ && workers_ < maximumWorkers) {
      ++workers_;
      std::thread([this] { work(); }).detach();
    } else {
      waiting_.notify_one();
    }
  }

  void shutdown() override {
    std::unique_lock lock(mutex_);
    stopping_ = true;
    waiting_.notify_all();
    finished_.wait(lock, [this] { return workers_ == 0; });
  }

 private:
  void work() {
    std::unique_lock lock(mutex_);
    for (;;) {
      ++idle_;
      const bool woken = waiting_.wait_for(lock, idleTime_, [this] { return stopping_ || !jobs_.empty(); });
      --idle_;
      if (jobs_.empty()) {
        if (stopping_ || !woken) break;
        continue;
      }
      auto job = std::move(jobs_.front());
      jobs_.pop_front();
      lock.unlock();
      job();
      lock.lock();
    }
    --workers_;
    finished_.notify_all();
  }

  const std::chrono::milliseconds idleTime_;
  std::mutex mutex_;
  std::condition_variable waiting_;
  std::condition_variable finished_;
  std::deque<std::function<void()>> jobs_;
  std::size_t idle_ = 0;
  std::size_t workers_ = 0;
  bool stopping_ = false;
};

// The request's body, or its form's parts, read as it arrives: every byte counted against the
// cap and reported to the guard that judges the connection by its progress, a form's against its
// own bounds as well. A refusal when it is past a bound or cannot be read.
std::optional<Refusal> readBody(const httplib::Request& request, const httplib::ContentReader& read,
                                Request& received, ConnectionGuard& guard) {
  // A request with neither a length nor chunks has no body: httplib would read one to the
  // connection's end, the next requests on it included.
  if (!request.has_header("Content-Length") && !request.has_header("Transfer-Encoding")) return std::nullopt;
  std::optional<FormReader> form;
  if (request.has_header(formTypeHeader)) {
    const auto boundary = formBoundary(request.get_header_value(formTypeHeader));
    if (!boundary) return unreadable;
    form.emplace(*boundary);
  }
  std::size_t total = 0;
  // A body the guard has cut (it gave way to others) is read no further.
  const bool whole = read([&](const char* data, std::size_t length) {
    total += length;
    if (!guard.bodyReceived(length) || total > maximumBody) return false;
    if (form) return form->take({data, length});
    makeRoomFor(received.body, length, pooledBody);
    received.body.append(data, length);
    return true;
  });
  if (total > maximumBody) return tooLarge;
  if (form && form->refusal()) return Refusal{400, *form->refusal()};
  if (!whole || (form && !form->whole())) return unreadable;
  if (form) received.parts = std::move(*form).parts();
  return std::nullopt;
}

// The bound on connections as the open files allow it.
ConnectionLimits withinDescriptors(ConnectionLimits limits, const OpenFileLimit& openFiles) {
  limits.connections = connectionsWithin(openFiles.now, limits.connections);
  return limits;
}

}  // namespace

StudyServer::StudyServer(ServerSettings settings, std::function<void(const std::string&)> console)
    : state_(std::move(settings), std::move(console)),
      dispatcher_(state_),
      callers_(state_.settings().trustedProxies),
      openFiles_(raiseOpenFileLimit()),
      guard_(withinDescriptors(state_.settings().connectionLimits, openFiles_), callers_),
      http_(std::make_unique<GuardedServer>(guard_, [this](const std::string& line) { state_.announce(line); })) {
  state_.announce(openFilesText(openFiles_, guard_.limits().connections));
  const auto received = [this](const httplib::Request& request) { return headOf(request); };
  const auto answer = [this](const Request& request, httplib::Response& response) {
    guard_.requestRead();
    Reply reply = dispatcher_.answer(request);
    if (!reply.file.empty()) return sendFile(reply, response, guard_);
    sendBody(std::move(reply), response, guard_);
  };
  http_->Get(".*", [received, answer](const httplib::Request& request, httplib::Response& response) {
    answer(received(request), response);
  });
  http_->Post(".*", [this, received, answer](const httplib::Request& request, httplib::Response& response,
                                             const httplib::ContentReader& read) {
    Request call = received(request);
    if (const auto refusal = readBody(request, read, call, guard_)) {
      return http_->refuse(request, response, refusal->status, refusal->reason);
    }
    answer(call, response);
  });
  refuseUnreadable();
  http_->set_payload_max_length(maximumBody);
  // A client that sends nothing for this long is dropped; one that sends a little now and then is
  // bounded by the connection guard instead. An answer waits longer for room in the socket: a
  // slow reader behind full buffers takes bytes all the while, and the guard judges its progress.
  const ConnectionLimits& limits = state_.settings().connectionLimits;
  const auto silence = limits.silence;
  http_->set_read_timeout(silence);
  http_->set_write_timeout(std::max(silence, limits.bodyLag));
  http_->set_keep_alive_timeout(std::max<time_t>(1, std::chrono::duration_cast<std::chrono::seconds>(silence).count()));
  http_->new_task_queue = [idleThread = limits.idleThread] { return new ConnectionWorkers(idleThread); };
  // Called once an answer is sent: the connection now waits for its next request's header.
  http_->set_logger([this](const httplib::Request&, const httplib::Response&) { guard_.answered(); });
}

Request StudyServer::headOf(const httplib::Request& request) const {
  Request received{request.method, request.path, {}, request.get_header_value("Authorization"), "", {},
                   callerOf(callers_, request), request.get_header_value("Idempotency-Key")};
  for (const auto& [key, value] : request.params) received.query.emplace(key, value);
  for (const char* name : toldHeaders) {
    if (request.has_header(name)) received.told.emplace(name, request.get_header_value(name));
  }
  return received;
}

// What is refused as the header arrives, before any of the body is read: a caller past its share,
// another method (its body would be read whole, uncounted, before any route is chosen), a body the
// server would not read as its sender meant (a header told twice was refused as the head was
// read, request_framing.h). Whether it was refused.
bool StudyServer::refusedAtHeader(const httplib::Request& request, httplib::Response& response) {
  if (!guard_.headerRead(callerOf(callers_, request))) {
    http_->refuse(request, response, 503, busyReason);
  } else if (request.method != "GET" && request.method != "HEAD" && request.method != "POST") {
    http_->refuse(request, response, 404, "No such call");
  } else if (const auto refusal = bodyRefusal(request)) {
    http_->refuse(request, response, refusal->status, refusal->reason);
  } else {
    return false;
  }
  return true;
}

void StudyServer::refuseUnreadable() {
  http_->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
    return refusedAtHeader(request, response) ? httplib::Server::HandlerResponse::Handled
                                              : httplib::Server::HandlerResponse::Unhandled;
  });
  // A sender waiting to be told to go on with its body is refused first, when it is to be, and so
  // is a call whose bearer holds no session its body could not change: its body is never asked for.
  http_->set_expect_100_continue_handler([this](const httplib::Request& request, httplib::Response& response) {
    if (refusedAtHeader(request, response)) return response.status;
    if (const auto refusal = dispatcher_.refusalBeforeBody(headOf(request))) {
      http_->refuse(request, response, refusal->status, refusal->message);
      return response.status;
    }
    return 100;
  });
  // What httplib refuses itself before a handler sees it (a method it does not know) ends the
  // connection as every refusal does.
  http_->set_error_handler([this](const httplib::Request& request, httplib::Response& response) {
    // An answer of the dispatcher's own goes out in slices, from a provider; a refusal of the
    // server's own has its body already.
    if (!response.body.empty() || response.content_length_ > 0) return;
    const char* reason = response.status == 404   ? "No such call"
                         : response.status == 413 ? tooLargeReason
                                                  : unreadableReason;
    http_->refuse(request, response, response.status, reason);
  });
}

StudyServer::~StudyServer() { stop(); }

void StudyServer::bind() {
  const auto& settings = state_.settings();
  int listening = -1;
  http_->set_socket_options([&listening](int socket) {
    const int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    listening = socket;
  });
  port_ = settings.port == 0 ? http_->bind_to_any_port(settings.host)
                             : (http_->bind_to_port(settings.host, settings.port) ? settings.port : -1);
  if (port_ <= 0) throw std::runtime_error("cannot listen on " + settings.host + ":" + std::to_string(settings.port));
  const bool literal = settings.host.find(':') != std::string::npos;  // an IPv6 address
  state_.setAddress("http://" + (literal ? "[" + settings.host + "]" : settings.host) + ":" + std::to_string(port_));
  // httplib listens with a queue of five: a burst of new connections would wait for the
  // client's retry a second later. Listening again only lengthens the queue.
  ::listen(listening, SOMAXCONN);
}

void StudyServer::start() {
  bind();
  thread_ = std::thread([this] { http_->listen_after_bind(); });
  while (!http_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void StudyServer::run() {
  bind();
  // The listener ignores a stop until it runs, so the server says it answers only once it does
  // (whoever waits for that line may stop it then), and a stop asked for sooner is made again.
  std::atomic<bool> listened = false;
  std::thread announcing([this, &listened] {
    while (!http_->is_running() && !listened) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (listened) return;
    if (stopAsked_) return http_->stop();
    state_.announce("velm-study-server answers on http://" + state_.settings().host + ":" + std::to_string(port_) +
                    "/api/ (data in " + state_.settings().dataDir.string() + ")");
  });
  http_->listen_after_bind();
  listened = true;
  announcing.join();
}

void StudyServer::stop() {
  stopAsked_ = true;
  http_->stop();
  if (thread_.joinable()) thread_.join();
}

}  // namespace study_server
