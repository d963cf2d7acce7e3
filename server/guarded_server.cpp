#include "server/guarded_server.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "server/call.h"

namespace study_server {
namespace {

using std::chrono::duration_cast;
using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::steady_clock;

// What one read takes from the socket at most.
constexpr std::size_t readAhead = 16 * 1024;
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
// is where the next request starts.
class ConnectionStream final : public httplib::Stream {
 public:
  ConnectionStream(int socket, microseconds readTimeout, microseconds writeTimeout)
      : socket_(socket), readTimeout_(readTimeout), writeTimeout_(writeTimeout), buffer_(readAhead) {}

  bool is_readable() const override { return held() > 0 || readyWithin(socket_, POLLIN, readTimeout_); }
  bool is_writable() const override { return readyWithin(socket_, POLLOUT, writeTimeout_); }

  ssize_t read(char* into, std::size_t size) override {
    if (size == 0) return 0;
    if (held() == 0) {
      if (!is_readable()) return -1;
      // A read of a body as large as the buffer goes straight where it is wanted.
      if (head_ == Head::over && size >= buffer_.size()) return receive(into, size);
      const ssize_t got = receive(buffer_.data(), buffer_.size());
      if (got <= 0) return got;
      start_ = 0;
      end_ = static_cast<std::size_t>(got);
    }
    const std::size_t taken = headBytes(std::min(size, held()));
    if (taken == 0) return -1;
    std::memcpy(into, buffer_.data() + start_, taken);
    start_ += taken;
    return static_cast<ssize_t>(taken);
  }

  // A request's head starts with the next byte read.
  void headStarts() {
    head_ = Head::requestLine;
    lineLength_ = 0;
    lastByte_ = 0;
  }

  ssize_t write(const char* from, std::size_t size) override {
    if (!is_writable()) return -1;
    ssize_t sent = 0;
    do {
      sent = send(socket_, from, size, MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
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

 private:
  // Where the reading of a request's head is: its request line, its header lines, or past them.
  enum class Head { requestLine, headers, over };

  std::size_t held() const { return end_ - start_; }
  // How many of the next `bytes` held may be read: in a head, none from a header line that ends
  // in a bare LF on. httplib would pass over such a line, which a proxy may have read as a
  // header, a length perhaps: the head is unreadable, and is refused.
  std::size_t headBytes(std::size_t bytes) {
    for (std::size_t taken = 0; taken < bytes && head_ != Head::over; ++taken) {
      const char byte = buffer_[start_ + taken];
      if (byte == '\n') {
        if (head_ == Head::headers && lastByte_ != '\r') return taken;
        if (head_ == Head::headers && lineLength_ == 1) head_ = Head::over;
        if (head_ == Head::requestLine) head_ = Head::headers;
        lineLength_ = 0;
      } else {
        ++lineLength_;
      }
      lastByte_ = byte;
    }
    return bytes;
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
  Head head_ = Head::over;
  std::size_t lineLength_ = 0;
  char lastByte_ = 0;
};

microseconds timeOf(time_t seconds, time_t micro) {
  return std::chrono::seconds(seconds) + microseconds(micro);
}

}  // namespace

bool GuardedServer::process_and_close_socket(int socket) {
  if (!guard_.admit(socket)) {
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

// httplib's own loop over a connection's requests, but for its one stream and the guard's word
// before each next request.
bool GuardedServer::serve(int socket) {
  ConnectionStream stream(socket, timeOf(read_timeout_sec_, read_timeout_usec_),
                          timeOf(write_timeout_sec_, write_timeout_usec_));
  const auto stopping = [this] { return svr_sock_ == INVALID_SOCKET; };
  bool served = false;
  for (std::size_t left = keep_alive_max_count_;
       left > 0 && guard_.readsOn() &&
       stream.nextRequestWithin(std::chrono::seconds(keep_alive_timeout_sec_), stopping);
       --left) {
    bool endedByClient = false;
    stream.headStarts();
    served = process_request(stream, left == 1, endedByClient, nullptr);
    if (!served || endedByClient) break;
  }
  return served;
}

void GuardedServer::refuseBusy(int socket) {
  const std::string body = failureReply(503, busyReason).body;
  const std::string reply = "HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\nContent-Length: " +
                            std::to_string(body.size()) + "\r\nRetry-After: 1\r\nConnection: close\r\n\r\n" + body;
  send(socket, reply.data(), reply.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  endAnswered(socket);
  close(socket);
}

}  // namespace study_server
