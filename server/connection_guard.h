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
  // A body is judged by its progress rather than by one deadline, so that a large photograph on
  // a slow network arrives whole: it must come at this rate at least, in bytes a second, ...
  std::size_t bodyFloor = 8 * 1024;
  // ... a burst counting for at most this far ahead of the rate; a body this far behind it is cut.
  std::chrono::milliseconds bodyHeadStart{10'000};
  std::chrono::milliseconds bodyLag{120'000};
  // Once the request is in whole: the call answered and the answer sent.
  std::chrono::milliseconds exchange{120'000};
  // A connection that has waited this long for a header, or whose body has fallen behind its
  // rate (after this long free at its start), has stalled: it gives way to a new connection of
  // its address past that address's bound, or of a lighter address past the bound in all.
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

  // Counts a new connection in, making room past a bound by cutting a connection: its own
  // address's stalled one past its share, the heaviest address's stalled one or one waiting for a
  // header past the bound in all; false when none may be cut.
  bool admit(int socket);
  // The calling thread's connection has sent a whole request header, then `bytes` more of its
  // body, then its whole request; then its request is answered.
  void headerRead();
  void bodyReceived(std::size_t bytes);
  void requestRead();
  void answered();
  void release();

 private:
  using Clock = std::chrono::steady_clock;
  enum class Phase { header, body, answer };
  struct Connection {
    int watched;  // a duplicate of the socket, so that a cut never reaches a reused number
    std::string address;
    Phase phase = Phase::header;
    // From when it gives way to a newcomer, and when it is cut, as its phase and progress say.
    Clock::time_point stalls;
    Clock::time_point due;
    bool cut = false;
  };
  Connection* ofThread();
  void enter(Connection& connection, Phase phase);
  bool cutStalled(const std::string& address);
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
