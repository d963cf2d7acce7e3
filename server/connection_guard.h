#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

#include "server/caller_address.h"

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
  // Once the request is in whole, the call's own work, until its answer starts to go out; the
  // answer is then judged by its progress as a body is, at the same floor rate.
  std::chrono::milliseconds exchange{120'000};
  // A connection that sends nothing at all for this long is dropped, and so is an idle kept-alive
  // one.
  std::chrono::milliseconds silence{5'000};
  // What the bodies being read may hold in memory together. Past it, the address whose bodies
  // weigh the most, times how many it sends at once, gives way, its heaviest body first. A body
  // weighs what it holds, whatever came in a burst; one that has kept coming faster than the
  // floor rate over the last pace window weighs less, by the square of how many times the floor
  // it came: a flood of many bodies from each of its addresses, or of slow bodies from many
  // addresses, gives way before a participant's single upload.
  std::size_t bodiesInMemory = 128 * 1024 * 1024;
  // A body's pace is what it brought over this long, counted once it has come for longer than
  // this, so that what it sent as it opened has left the window.
  std::chrono::milliseconds paceWindow{10'000};
  // A connection that has waited this long for a header, or whose body has fallen behind its
  // rate (after this long free at its start), has stalled: it gives way to a new connection of
  // its address past that address's bound, or of a lighter address past the bound in all.
  std::chrono::milliseconds patience{1'000};
  // A thread that has served no connection for this long ends, so that the threads a flood
  // started are gone this long after it.
  std::chrono::milliseconds idleThread{10'000};
  // The guard's clock; a test holds it still and moves it, so that only what each connection has
  // sent decides who gives way, however fast the machine runs.
  std::function<std::chrono::steady_clock::time_point()> clock;
};

// The allocator maps a block of this size or more on its own, and unmaps it as it is freed.
inline constexpr std::size_t ownMapping = 1024 * 1024;
// The most of a body kept among the allocator's own blocks, and of a form's part: past it, a page
// or less of a mapping is left unused. A body is one a connection, so that a page spare beside it
// is little; a form holds up to a hundred parts, which would each leave most of a page spare.
inline constexpr std::size_t pooledBody = 4 * 1024;
inline constexpr std::size_t pooledPart = 64 * 1024;

// Makes room in `bytes`, a body or a part of a form being read, for `more` bytes, so that what it
// holds in memory stays near what the guard counts of it. Up to `pooled` it grows by steps of a
// few sizes, twice its room up to 4 KiB and then 4 KiB at a time: a string's own growth doubles
// its room whatever it holds (a flood of forms of 4 KiB parts kept 3.5 KiB unused beside each),
// and growth to the exact size leaves a freed block of every size in each thread's cache. Past it,
// in a mapping of its own (`ownMapping` at least, doubled as it grows), whose memory is the pages
// that came, none for bytes yet to come, and which goes back to the system the moment it is let
// go, whichever thread made it. A body that leaves the allocator's blocks for a mapping leaves a
// hole among them, and a flood of bodies growing together leaves holes all over them (bodies
// trickling from 256 addresses of 8 rose 219 MiB so, 155 MiB leaving at 4 KiB): so a body leaves
// them early, at `pooledBody`.
void makeRoomFor(std::string& bytes, std::size_t more, std::size_t pooled);
// Gives back what a form's part, now whole, holds beyond its size while the rest of the form comes.
void fitHeld(std::string& part);

// Ends a connection whose answer has gone out: the answer is followed by the end of the stream,
// and what the client already sent is read and dropped, so that closing does not reset the
// connection before the client reads the answer.
void endAnswered(int socket);

// Keeps count of the connections being served, by the address they come from, and cuts those
// that take too long: a cut connection's socket is shut down, so the thread serving it ends.
// Each connection is served on one thread, from `admit` to `release`, and the calls in between
// name the calling thread's connection. A trusted proxy's connection carries many callers: it is
// bounded only in all while it waits for a request, and each of its requests counts, from its
// header to its answer, for the caller the header names.
class ConnectionGuard {
 public:
  ConnectionGuard(ConnectionLimits limits, const CallerAddresses& callers);
  ~ConnectionGuard();
  ConnectionGuard(const ConnectionGuard&) = delete;
  ConnectionGuard& operator=(const ConnectionGuard&) = delete;

  // Counts a new connection in, making room past a bound by cutting a connection: its own
  // address's stalled one past its share; past the bound in all, one of the address holding the
  // most, a stalled one or one waiting for a header first, else the body that has taken the
  // most; false when none may be cut.
  bool admit(int socket);
  // The calling thread's connection has sent a whole request header from `caller` (false when
  // that puts a proxied caller past its address's bound with none of its connections stalled:
  // the request is refused), then `bytes` more of its body (false once the connection has been
  // cut, so that its reading stops), then its whole request; then its answer starts to go out,
  // `bytes` of it are taken, and it is answered. A header read again, before its answer, is
  // counted once.
  bool headerRead(const std::string& caller);
  bool bodyReceived(std::size_t bytes);
  void requestRead();
  void answerStarts();
  void answerSent(std::size_t bytes);
  void answered();
  // The calling thread's connection ends once its answer is out: what is left of its request
  // is never read as a next one.
  void endAfterAnswer();
  // Whether the calling thread's connection may be read for a next request: it is neither cut
  // nor to end after its answer.
  bool readsOn();
  // Ends the calling thread's connection in the count; its socket is closed only after this.
  void release();
  // The bytes of bodies held in memory now, in all.
  std::size_t bodiesHeld();
  const ConnectionLimits& limits() const { return limits_; }

 private:
  using Clock = std::chrono::steady_clock;
  // The header, the body, the server's work on the call, and its answer going out.
  enum class Phase { header, body, work, answer };
  // A body's pace window in slices, each slice's bytes kept apart.
  static constexpr std::size_t paceSlices = 10;
  struct Connection {
    // Its thread closes it only once `release` has taken it out of the guard's count, so that a
    // cut never reaches a number the system has given to another: one descriptor a connection.
    int socket;
    std::string peer;  // the socket's, by its bound key (caller_address.h)
    bool carriesOthers = false;  // the peer is a trusted proxy
    // Whom it counts for now: its peer, or the caller a proxy's request names until it is answered.
    std::string address;
    Phase phase = Phase::header;
    // From when it gives way to a newcomer, and when it is cut, as its phase and progress say.
    Clock::time_point stalls;
    Clock::time_point due;
    bool cut = false;
    bool endsAfterAnswer = false;
    // The bytes of its body in memory, until it is answered.
    std::size_t held = 0;
    // What its body brought in each of the last slices of the pace window, the latest numbered
    // `slice` from the body's start.
    Clock::time_point bodyStarted;
    std::array<std::size_t, paceSlices> brought{};
    std::int64_t slice = 0;
  };
  Clock::time_point currentTime() const { return limits_.clock ? limits_.clock() : Clock::now(); }
  Connection* ofThread();
  void enter(Connection& connection, Phase phase);
  void progress(Connection& connection, std::size_t bytes);
  void attribute(Connection& connection, const std::string& address);
  std::int64_t sliceOf(const Connection& connection, Clock::time_point now) const;
  void bring(Connection& connection, std::size_t bytes);
  double weighs(const Connection& connection, Clock::time_point now) const;
  void makeRoomForBodies();
  void letGo(Connection& connection);
  bool cutStalled(const std::string& address);
  bool cutForNewcomer(const std::string& address);
  std::size_t holds(const std::string& address) const;
  void cut(Connection& connection);
  void watch();

  const ConnectionLimits limits_;
  const CallerAddresses& callers_;
  std::mutex mutex_;
  std::map<std::uint64_t, Connection> connections_;
  std::unordered_map<std::string, std::size_t> perAddress_;
  std::size_t counted_ = 0;
  std::size_t bodiesHeld_ = 0;
  // Bytes let go since memory was last handed back to the system.
  std::size_t letGoSinceTrim_ = 0;
  std::uint64_t nextId_ = 1;
  bool stopping_ = false;
  std::condition_variable wake_;
  std::thread watchdog_;
};

}  // namespace study_server
