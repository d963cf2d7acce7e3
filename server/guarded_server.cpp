#include "server/guarded_server.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "server/call.h"
#include "server/form_reader.h"
#include "server/request_framing.h"

namespace study_server {
namespace {

using std::chrono::duration_cast;
using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::steady_clock;

// What one read takes from the socket at most: httplib reads a body 4 KiB at a time, and each
// connection holds this much all its life.
constexpr std::size_t readAhead = 4 * 1024;
// How often a connection waiting for its next request looks whether the server is stopping.
constexpr milliseconds stopCheck{100};

// Whether the socket is ready for `event` within `wait`; its end or an error counts as ready, so
// that the read or write that follows finds it.
bool readyWithin(int socket, short event, microseconds wait) {
  pollfd watched{socket, event, 0};
  const int timeout = static_cast<int>(std::max<std::int64_t>(duration_cast<milliseconds>(wait).count(), 0));
  int ready = 0;
  do {
    ready = poll(&watched, 1, timeout);
  } while (ready < 0 && errno == EINTR);
  return ready > 0;
}

// An end of a connection as numbers, as httplib gives it to a request.
void nameOf(int (*lookUp)(int, sockaddr*, socklen_t*), int socket, std::string& address, int& port) {
  sockaddr_storage end{};
  socklen_t length = sizeof end;
  if (lookUp(socket, reinterpret_cast<sockaddr*>(&end), &length) != 0) return;
  if (end.ss_family == AF_INET) port = ntohs(reinterpret_cast<const sockaddr_in&>(end).sin_port);
  if (end.ss_family == AF_INET6) port = ntohs(reinterpret_cast<const sockaddr_in6&>(end).sin6_port);
  char text[NI_MAXHOST] = "";
  if (getnameinfo(reinterpret_cast<const sockaddr*>(&end), length, text, sizeof text, nullptr, 0, NI_NUMERICHOST) == 0) {
    address = text;
  }
}

// A connection's one stream for all of its requests: what a read took in past one request's end
// is where the next request starts. Each request's head is read whole and checked before httplib
// reads what of it is passed on; a chunked body's framing is checked as httplib reads it.
class ConnectionStream final : public httplib::Stream {
 public:
  ConnectionStream(int socket, microseconds readTimeout, microseconds writeTimeout)
      : socket_(socket), readTimeout_(readTimeout), writeTimeout_(writeTimeout), buffer_(readAhead) {}

  enum class Head { none, read, refused };

  // Reads the next request's head up to its empty line: none when the connection ended before
  // any of it, else read (`head` is what httplib reads next) or refused. A bare LF, or a head past
  // its bound, is refused as it arrives, without waiting for the rest.
  Head readHead(RequestHead& head, HeadRefusal& refusal) {
    head_.clear();
    headRead_ = 0;
    chunks_.reset();
    faulty_ = false;
    written_ = 0;
    std::string text;
    std::size_t lineStart = 0;
    std::size_t skipped = 0;
    for (;;) {
      if (held() == 0 && !fill()) break;
      const char byte = buffer_[start_++];
      text.push_back(byte);
      if (text.size() > maximumHead) {
        refusal = headRefusal(text, 431);
        return Head::refused;
      }
      if (byte != '\n') continue;
      if (text.size() < 2 || text[text.size() - 2] != '\r') break;
      // Blank lines before a request line are passed over (a client may send one after a
      // body), counted against the head's bound.
      if (text.size() == 2 && skipped + 2 <= maximumHead) {
        skipped += 2;
        text.clear();
        continue;
      }
      if (text.size() - lineStart > 2 || lineStart == 0) {
        lineStart = text.size();
        continue;
      }
      auto read = readRequestHead(text);
      if (auto* refused = std::get_if<HeadRefusal>(&read)) {
        refusal = std::move(*refused);
        return Head::refused;
      }
      head = std::move(std::get<RequestHead>(read));
      head_ = std::move(head.passed);
      if (head.chunked) chunks_.emplace();
      return Head::read;
    }
    if (text.empty()) return Head::none;
    // A bare LF, or a head the caller ended or left unfinished.
    refusal = headRefusal(text, 400);
    return Head::refused;
  }

  bool is_readable() const override {
    return headRead_ < head_.size() || held() > 0 || readyWithin(socket_, POLLIN, readTimeout_);
  }
  bool is_writable() const override { return readyWithin(socket_, POLLOUT, writeTimeout_); }

  ssize_t read(char* into, std::size_t size) override {
    if (size == 0) return 0;
    if (headRead_ < head_.size()) {
      const std::size_t taken = std::min(size, head_.size() - headRead_);
      std::memcpy(into, head_.data() + headRead_, taken);
      headRead_ += taken;
      return static_cast<ssize_t>(taken);
    }
    if (faulty_) return -1;
    ssize_t got = 0;
    if (held() == 0 && size >= buffer_.size()) {
      // A read of a body as large as the buffer goes straight where it is wanted.
      if (!is_readable()) return -1;
      got = receive(into, size);
    } else {
      if (held() == 0 && !fill()) return -1;
      got = static_cast<ssize_t>(std::min(size, held()));
      std::memcpy(into, buffer_.data() + start_, static_cast<std::size_t>(got));
      start_ += static_cast<std::size_t>(got);
    }
    if (got <= 0 || !chunks_) return got;
    // What follows a fault in a chunk's framing is never handed on: the connection ends there.
    const std::size_t framed = chunks_->framed({into, static_cast<std::size_t>(got)});
    if (framed < static_cast<std::size_t>(got)) faulty_ = true;
    return framed > 0 ? static_cast<ssize_t>(framed) : -1;
  }

  ssize_t write(const char* from, std::size_t size) override {
    if (!is_writable()) return -1;
    ssize_t sent = 0;
    do {
      sent = send(socket_, from, size, MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    if (sent > 0) written_ += static_cast<std::size_t>(sent);
    return sent;
  }

  void get_remote_ip_and_port(std::string& address, int& port) const override {
    nameOf(getpeername, socket_, address, port);
  }
  void get_local_ip_and_port(std::string& address, int& port) const override {
    nameOf(getsockname, socket_, address, port);
  }
  int socket() const override { return socket_; }

  // Whether a next request has started, or the connection ended, within `wait`; false at once
  // when `stopping`.
  bool nextRequestWithin(microseconds wait, const std::function<bool()>& stopping) const {
    const auto until = steady_clock::now() + wait;
    while (!stopping()) {
      if (held() > 0) return true;
      const auto left = duration_cast<microseconds>(until - steady_clock::now());
      if (left.count() <= 0) return false;
      if (readyWithin(socket_, POLLIN, std::min<microseconds>(left, stopCheck))) return true;
    }
    return false;
  }

  // Whether any of the current request's answer has gone out.
  bool answerStarted() const { return written_ > 0; }

  // Writes all of `text`, or as much as the connection takes before it fails.
  void writeWhole(std::string_view text) {
    for (std::size_t sent = 0; sent < text.size();) {
      const ssize_t went = write(text.data() + sent, text.size() - sent);
      if (went <= 0) return;
      sent += static_cast<std::size_t>(went);
    }
  }

 private:
  std::size_t held() const { return end_ - start_; }
  // Reads what the socket holds into the empty buffer; false at the connection's end, an error
  // or the read timeout.
  bool fill() {
    if (!is_readable()) return false;
    const ssize_t got = receive(buffer_.data(), buffer_.size());
    if (got <= 0) return false;
    start_ = 0;
    end_ = static_cast<std::size_t>(got);
    return true;
  }
  ssize_t receive(char* into, std::size_t size) const {
    ssize_t got = 0;
    do {
      got = recv(socket_, into, size, 0);
    } while (got < 0 && errno == EINTR);
    return got;
  }

  const int socket_;
  const microseconds readTimeout_;
  const microseconds writeTimeout_;
  std::vector<char> buffer_;
  std::size_t start_ = 0;
  std::size_t end_ = 0;
  // The current request's head as httplib reads it, and how much of it it has read.
  std::string head_;
  std::size_t headRead_ = 0;
  std::optional<ChunkedBody> chunks_;
  // A chunk's framing failed: nothing more is read.
  bool faulty_ = false;
  std::size_t written_ = 0;
};

microseconds timeOf(time_t seconds, time_t micro) {
  return std::chrono::seconds(seconds) + microseconds(micro);
}

// What every answer says, refusals included: a stored file is served as the type the server
// decided, never as one a browser guesses, and no range of any answer is served (every one goes
// whole, as 200 or its own status).
constexpr std::array<std::pair<const char*, const char*>, 2> promisedHeaders{{
    {"X-Content-Type-Options", "nosniff"},
    {"Accept-Ranges", "none"},
}};

// The promised headers on an answer httplib is about to write, and, on one that ends its
// connection, no Keep-Alive beside "Connection: close" (httplib adds it to a refusal made after
// the request's head was read).
void keepPromises(httplib::Response& response) {
  for (const auto& [name, value] : promisedHeaders) {
    response.headers.erase(name);
    response.set_header(name, value);
  }
  if (response.get_header_value("Connection") == "close") response.headers.erase("Keep-Alive");
}

const char* statusText(int status) {
  switch (status) {
    case 400: return "Bad Request";
    case 414: return "URI Too Long";
    case 431: return "Request Header Fields Too Large";
    case 503: return "Service Unavailable";
    default: return "Internal Server Error";
  }
}

// A refusal written before httplib has an answer to write, or in place of one it could not: the
// back end's error envelope, the promised headers, and the end of the connection.
std::string rawRefusal(int status, const std::string& reason) {
  const std::string body = failureReply(status, reason).body;
  std::string text = "HTTP/1.1 " + std::to_string(status) + " " + statusText(status) +
                     "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
  for (const auto& [name, value] : promisedHeaders) text += std::string(name) + ": " + value + "\r\n";
  if (status == 503) text += "Retry-After: 1\r\n";
  return text + "Connection: close\r\n\r\n" + body;
}

// What a fault says of itself, for the console.
std::string faultText(std::exception_ptr fault) {
  try {
    std::rethrow_exception(fault);
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "not a standard exception";
  }
}

// Forgets what a handler had made of its answer, letting go of a stored file it was to send.
void dropAnswer(httplib::Response& response) {
  if (response.content_provider_resource_releaser_) response.content_provider_resource_releaser_(false);
  response.content_provider_resource_releaser_ = nullptr;
  response.content_provider_ = nullptr;
  response.content_length_ = 0;
  response.body.clear();
  response.headers.clear();
}

// httplib reads a multipart form's body itself and counts only its parts' contents, never their
// heads, what lies outside them or how many come until the whole body is in. A form's media type
// goes on under a header of the server's own, so that httplib reads the body as any other, as
// bytes, and the server reads the form as they arrive, each byte counted (form_reader.h).
void handOnFormAsBytes(httplib::Request& request) {
  if (!namesForm(request.get_header_value("Content-Type"))) return;
  const auto [first, last] = request.headers.equal_range("Content-Type");
  std::vector<std::string> types;
  for (auto type = first; type != last; ++type) types.push_back(type->second);
  request.headers.erase(first, last);
  for (std::string& type : types) request.headers.emplace(formTypeHeader, std::move(type));
}

// Puts in the request's headers, as httplib read them, the values of `fields` as they came in their
// place: nothing a caller sends is read percent-decoded. A field without a value stays out, as
// httplib keeps none.
void asReceived(httplib::Request& request, const std::vector<std::pair<std::string, std::string>>& fields) {
  for (const auto& [name, value] : fields) request.headers.erase(name);
  for (const auto& [name, value] : fields) {
    if (!value.empty()) request.headers.emplace(name, value);
  }
}

}  // namespace

GuardedServer::GuardedServer(ConnectionGuard& guard, std::function<void(const std::string&)> announce)
    : guard_(guard), announce_(std::move(announce)) {
  set_post_routing_handler([](const httplib::Request&, httplib::Response& response) { keepPromises(response); });
  // A handler's fault is its caller's 500, and the connection ends: its body may be half read.
  set_exception_handler([this](const httplib::Request& request, httplib::Response& response, std::exception_ptr fault) {
    announce_("A fault in " + request.method + " " + request.path + ": " + faultText(fault));
    dropAnswer(response);
    refuse(request, response, 500, faultReason);
  });
}

void GuardedServer::refuse(const httplib::Request& request, httplib::Response& response, int status,
                           const std::string& reason) {
  response.status = status;
  response.set_header("Connection", "close");
  if (status == 503) response.set_header("Retry-After", "1");
  guard_.endAfterAnswer();
  response.set_content(failureReply(status, reason).body, "application/json");
  announce_(request.method + " " + request.path + " " + std::to_string(status));
}

bool GuardedServer::process_and_close_socket(int socket) {
  bool admitted = false;
  try {
    admitted = guard_.admit(socket);
  } catch (...) {
    // Refused as busy, told why: the server goes on.
    announce_("A connection could not be taken: " + faultText(std::current_exception()));
  }
  if (!admitted) {
    refuseBusy(socket);
    return false;
  }
  // httplib writes an answer's header and its body apart: under Nagle's rule the body would wait
  // for the client's delayed acknowledgement of the header, some 40 ms each call on a kept
  // connection.
  const int yes = 1;
  setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  const bool served = serve(socket);
  guard_.release();
  endAnswered(socket);
  close(socket);
  return served;
}

// httplib's own loop over a connection's requests, but for its one stream, the head read first
// and the guard's word before each next request. A fault while a request is handled (a handler's
// is answered by httplib's exception handler) is answered 500 while nothing of its answer has
// gone out, and ends the connection either way.
bool GuardedServer::serve(int socket) {
  ConnectionStream stream(socket, timeOf(read_timeout_sec_, read_timeout_usec_),
                          timeOf(write_timeout_sec_, write_timeout_usec_));
  const auto stopping = [this] { return svr_sock_ == INVALID_SOCKET; };
  bool served = false;
  for (std::size_t left = keep_alive_max_count_;
       left > 0 && guard_.readsOn() &&
       stream.nextRequestWithin(std::chrono::seconds(keep_alive_timeout_sec_), stopping);
       --left) {
    RequestHead head;
    HeadRefusal refusal{400, "", ""};
    const ConnectionStream::Head reading = stream.readHead(head, refusal);
    if (reading == ConnectionStream::Head::none) break;
    if (reading == ConnectionStream::Head::refused) {
      stream.writeWhole(rawRefusal(refusal.status, unreadableReason));
      announce_((refusal.method.empty() ? std::string("A request that cannot be read") : refusal.method + " " + refusal.path) +
                " " + std::to_string(refusal.status));
      return false;
    }
    bool endedByClient = false;
    const auto setUp = [&head](httplib::Request& request) {
      asReceived(request, head.fields);
      handOnFormAsBytes(request);
    };
    try {
      served = process_request(stream, head.closes || left == 1, endedByClient, setUp);
    } catch (...) {
      if (!stream.answerStarted()) stream.writeWhole(rawRefusal(500, faultReason));
      announce_("A fault while a call was answered ended its connection: " + faultText(std::current_exception()));
      return false;
    }
    if (!served || endedByClient || head.closes) break;
  }
  return served;
}

void GuardedServer::refuseBusy(int socket) {
  const std::string reply = rawRefusal(503, busyReason);
  send(socket, reply.data(), reply.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  endAnswered(socket);
  close(socket);
}

}  // namespace study_server
