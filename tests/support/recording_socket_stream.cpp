/*
 * Feeds an HTTP parser from a connected socket and keeps a copy of what the parser takes. A read
 * refills an empty buffer with one recv, then hands out a slice and adds that slice to the copy.
 * Bytes of a following request that arrived early therefore stay in the buffer and out of the
 * current record.
 */
#include "tests/support/recording_socket_stream.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>

namespace testing_support {
namespace {

void addressOf(const sockaddr_storage& address, std::string& ip, int& port) {
  char text[INET6_ADDRSTRLEN] = {};
  if (address.ss_family == AF_INET) {
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
    inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
    port = ntohs(v4.sin_port);
  } else {
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
    inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
    port = ntohs(v6.sin6_port);
  }
  ip = text;
}

}  // namespace

RecordingSocketStream::RecordingSocketStream(int socket, int timeoutMilliseconds)
    : socket_(socket), timeoutMilliseconds_(timeoutMilliseconds) {}

// A hang-up or socket error also counts as ready; the recv or send that follows reports it.
bool RecordingSocketStream::poll(short events, int milliseconds) const {
  pollfd entry{socket_, events, 0};
  return ::poll(&entry, 1, milliseconds) > 0;
}

// The buffer comes first: a whole further request may already lie in it while the socket stays
// silent.
bool RecordingSocketStream::waitForData(int milliseconds) const {
  return bufferOffset_ < buffer_.size() || poll(POLLIN, milliseconds);
}

bool RecordingSocketStream::is_readable() const { return waitForData(timeoutMilliseconds_); }

bool RecordingSocketStream::is_writable() const { return poll(POLLOUT, timeoutMilliseconds_); }

ssize_t RecordingSocketStream::read(char* bytes, size_t size) {
  if (bufferOffset_ == buffer_.size()) {
    if (!poll(POLLIN, timeoutMilliseconds_)) return -1;
    // Sized for the largest recv, then cut to what came: if 300 bytes arrive, a read of 100 leaves
    // 200 for later reads.
    buffer_.resize(16 * 1024);
    const ssize_t received = ::recv(socket_, buffer_.data(), buffer_.size(), 0);
    // Without the reset, the zero bytes from the resize would pass for received data.
    if (received <= 0) {
      buffer_.clear();
      bufferOffset_ = 0;
      return received;
    }
    buffer_.resize(static_cast<size_t>(received));
    bufferOffset_ = 0;
  }
  const size_t count = std::min(size, buffer_.size() - bufferOffset_);
  std::copy_n(buffer_.data() + bufferOffset_, count, bytes);
  consumed_.append(bytes, count);
  bufferOffset_ += count;
  return static_cast<ssize_t>(count);
}

ssize_t RecordingSocketStream::write(const char* bytes, size_t size) {
  if (!poll(POLLOUT, timeoutMilliseconds_)) return -1;
  // MSG_NOSIGNAL turns a closed peer into a -1 result instead of a SIGPIPE that could end the test
  // process.
  return ::send(socket_, bytes, size, MSG_NOSIGNAL);
}

void RecordingSocketStream::get_remote_ip_and_port(std::string& ip, int& port) const {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  ::getpeername(socket_, reinterpret_cast<sockaddr*>(&address), &length);
  addressOf(address, ip, port);
}

void RecordingSocketStream::get_local_ip_and_port(std::string& ip, int& port) const {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
  addressOf(address, ip, port);
}

}  // namespace testing_support
