#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

namespace study_server {

// The bounds on the connections the server serves at once and on how long each may take.
struct ConnectionLimits {
  std::size_t connections = 1024;
  std::size_t connectionsPerAddress = 64;
  // A whole request header, counted from the connection's start or from its last answer.
  std::chrono::milliseconds header{10'000};
  // Once the header is in: the body read, the call answered and the answer sent.
  std::chrono::milliseconds exchange{120'000};
  // A connection that has waited this long for a header gives way to a new one of its address
  // past that address's bound.
  std::chrono::milliseconds patience{1'000};
};

// Keeps count of the connections being served, by the address they come from, and cuts those
// that take too long: a cut connection's socket is shut down, so the thread serving it ends.
// Each connection is served on one thread, from `admit` to `release`, and the calls in between
// name the calling thread's connection.
class ConnectionGuard {
 public:
  explicit ConnectionGuard(ConnectionLimits limits);
  ~ConnectionGuard();
  ConnectionGuard(const ConnectionGuard&) = delete;
  ConnectionGuard& operator=(const ConnectionGuard&) = delete;

  // Counts a new connection in, making room past a bound by cutting a connection that waits for
  // a header (its own address's past its share, the heaviest address's past the bound in all);
  // false when none may be cut.
  bool admit(int socket);
  // The calling thread's connection has sent a whole request header; then its request is answered.
  void headerRead();
  void answered();
  void release();

 private:
  using Clock = std::chrono::steady_clock;
  struct Connection {
    int watched;  // a duplicate of the socket, so that a cut never reaches a reused number
    std::string address;
    bool waitingForHeader = true;
    Clock::time_point since;
    bool cut = false;
  };
  bool cutLongestWaiting(const std::string& address);
  bool cutForNewcomer(const std::string& address);
  std::size_t holds(const std::string& address) const;
  void cut(Connection& connection);
  void watch();

  const ConnectionLimits limits_;
  std::mutex mutex_;
  std::map<std::uint64_t, Connection> connections_;
  std::unordered_map<std::string, std::size_t> perAddress_;
  std::size_t counted_ = 0;
  std::uint64_t nextId_ = 1;
  bool stopping_ = false;
  std::condition_variable wake_;
  std::thread watchdog_;
};

}  // namespace study_server
