#include "server/connection_guard.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>

namespace study_server {
namespace {

// Memory let go by this much is worth handing back.
constexpr std::size_t trimAfter = 64 * 1024 * 1024;

// The connection the calling thread serves, between `admit` and `release`.
thread_local std::uint64_t connectionOfThread = 0;

std::string peerAddress(int socket) {
  sockaddr_storage peer{};
  socklen_t length = sizeof peer;
  if (getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &length) != 0) return "";
  char text[INET6_ADDRSTRLEN] = "";
  if (peer.ss_family == AF_INET) {
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(peer).sin_addr, text, sizeof text);
  } else if (peer.ss_family == AF_INET6) {
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(peer).sin6_addr, text, sizeof text);
  }
  return text;
}

}  // namespace

void makeRoomFor(std::string& bytes, std::size_t more, std::size_t pooled) {
  const std::size_t needed = bytes.size() + more;
  if (needed <= bytes.capacity()) return;
  if (needed > pooled) return bytes.reserve(std::max({needed, ownMapping, 2 * bytes.capacity()}));
  constexpr std::size_t step = 4 * 1024;
  std::size_t room = step;
  if (needed > step) {
    room = (needed + step - 1) / step * step;
  } else {
    while (room / 2 >= needed && room > 32) room /= 2;
  }
  // A string asked for more room takes twice what it had, whatever was asked; one made anew
  // takes what is asked.
  std::string grown;
  grown.reserve(room);
  grown.append(bytes);
  bytes.swap(grown);
}

void fitHeld(std::string& part) {
  if (part.capacity() > part.size() && part.capacity() <= pooledPart) part.shrink_to_fit();
}

void endAnswered(int socket) {
  shutdown(socket, SHUT_WR);
  char unread[4096];
  while (recv(socket, unread, sizeof unread, MSG_DONTWAIT) > 0) {
  }
}

ConnectionGuard::ConnectionGuard(ConnectionLimits limits, const CallerAddresses& callers)
    : limits_(limits), callers_(callers), watchdog_([this] { watch(); }) {
  // A body of a megabyte or more is mapped on its own and handed back to the system the moment
  // it is let go; left to itself, the allocator raises this bound after each large body freed
  // and keeps a flood's bodies in its pools.
  mallopt(M_MMAP_THRESHOLD, ownMapping);
  // Each arena the allocator adds for threads that meet in it keeps its own free blocks: a thousand
  // connections' threads spread over the default eight an core kept some 10 MiB more over a flood
  // of forms than over four, and the calls that share the state's lock gain nothing from more.
  mallopt(M_ARENA_MAX, 4);
}

ConnectionGuard::~ConnectionGuard() {
  {
    std::lock_guard guard(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  watchdog_.join();
}

bool ConnectionGuard::admit(int socket) {
  const std::string address = peerAddress(socket);
  // A proxy's callers are not known before their headers; the proxy bounds each of them itself.
  const bool carriesOthers = callers_.trusts(address);
  const std::string peer = boundKeyOf(address);
  std::lock_guard guard(mutex_);
  if (!carriesOthers && holds(peer) >= limits_.connectionsPerAddress && !cutStalled(peer)) return false;
  if (counted_ >= limits_.connections && !cutForNewcomer(peer)) return false;
  const std::uint64_t id = nextId_++;
  Connection& connection = connections_.emplace(id, Connection{}).first->second;
  connection.socket = socket;
  connection.peer = peer;
  connection.carriesOthers = carriesOthers;
  connection.address = peer;
  enter(connection, Phase::header);
  ++perAddress_[peer];
  ++counted_;
  connectionOfThread = id;
  return true;
}

bool ConnectionGuard::headerRead(const std::string& caller) {
  std::lock_guard guard(mutex_);
  Connection* connection = ofThread();
  // Asked again of the same request (before its body and at its routing), it has its answer.
  if (!connection || connection->phase != Phase::header) return true;
  enter(*connection, Phase::body);
  if (connection->cut || caller == connection->address) return true;
  // The caller's share is theirs whichever way they come: past it, their connection that
  // stalled first makes room, as a direct newcomer's would.
  if (holds(caller) >= limits_.connectionsPerAddress && !cutStalled(caller)) return false;
  attribute(*connection, caller);
  return true;
}

bool ConnectionGuard::bodyReceived(std::size_t bytes) {
  std::lock_guard guard(mutex_);
  Connection* connection = ofThread();
  if (!connection || connection->cut) return false;
  if (connection->phase != Phase::body) return true;
  progress(*connection, bytes);
  bring(*connection, bytes);
  connection->held += bytes;
  bodiesHeld_ += bytes;
  if (bodiesHeld_ > limits_.bodiesInMemory) makeRoomForBodies();
  return !connection->cut;
}

void ConnectionGuard::requestRead() {
  std::lock_guard guard(mutex_);
  if (Connection* connection = ofThread()) enter(*connection, Phase::work);
}

void ConnectionGuard::answerStarts() {
  std::lock_guard guard(mutex_);
  if (Connection* connection = ofThread()) enter(*connection, Phase::answer);
}

void ConnectionGuard::answerSent(std::size_t bytes) {
  std::lock_guard guard(mutex_);
  Connection* connection = ofThread();
  if (connection && connection->phase == Phase::answer) progress(*connection, bytes);
}

void ConnectionGuard::answered() {
  std::lock_guard guard(mutex_);
  if (Connection* connection = ofThread()) {
    letGo(*connection);
    enter(*connection, Phase::header);
    if (connection->cut) return;
    // Between requests a proxy's connection is the proxy's again.
    attribute(*connection, connection->peer);
    if (connection->endsAfterAnswer) {
      endAnswered(connection->socket);
      // The server's next read of it finds its end.
      shutdown(connection->socket, SHUT_RD);
    }
  }
}

void ConnectionGuard::endAfterAnswer() {
  std::lock_guard guard(mutex_);
  if (Connection* connection = ofThread()) connection->endsAfterAnswer = true;
}

bool ConnectionGuard::readsOn() {
  std::lock_guard guard(mutex_);
  const Connection* connection = ofThread();
  return connection && !connection->cut && !connection->endsAfterAnswer;
}

std::size_t ConnectionGuard::bodiesHeld() {
  std::lock_guard guard(mutex_);
  return bodiesHeld_;
}

void ConnectionGuard::release() {
  std::lock_guard guard(mutex_);
  const auto found = connections_.find(connectionOfThread);
  connectionOfThread = 0;
  if (found == connections_.end()) return;
  if (!found->second.cut) {
    --perAddress_[found->second.address];
    --counted_;
    letGo(found->second);
  }
  if (perAddress_[found->second.address] == 0) perAddress_.erase(found->second.address);
  connections_.erase(found);
}

ConnectionGuard::Connection* ConnectionGuard::ofThread() {
  const auto found = connections_.find(connectionOfThread);
  return found == connections_.end() ? nullptr : &found->second;
}

// A header stalls after the patience and is due within its bound; a body and an answer start
// with the patience free and then keep to the floor rate; the server's own work on a call never
// gives way and is due within the exchange bound.
void ConnectionGuard::enter(Connection& connection, Phase phase) {
  const Clock::time_point now = currentTime();
  connection.phase = phase;
  switch (phase) {
    case Phase::header:
      connection.stalls = now + limits_.patience;
      connection.due = now + limits_.header;
      break;
    case Phase::body:
      connection.bodyStarted = now;
      connection.brought.fill(0);
      connection.slice = 0;
      [[fallthrough]];
    case Phase::answer:
      connection.stalls = now + limits_.patience;
      connection.due = connection.stalls + limits_.bodyLag;
      break;
    case Phase::work:
      connection.stalls = Clock::time_point::max();
      connection.due = now + limits_.exchange;
      break;
  }
}

// Each byte moves the due time on by what it is worth at the floor rate, and a burst buys no
// more than the head start: a body or answer that once went fast may not then trickle for long.
void ConnectionGuard::progress(Connection& connection, std::size_t bytes) {
  const auto worth = std::chrono::nanoseconds(static_cast<std::int64_t>(bytes) * 1'000'000'000 /
                                              static_cast<std::int64_t>(std::max<std::size_t>(limits_.bodyFloor, 1)));
  connection.stalls = std::min(connection.stalls + worth, currentTime() + limits_.bodyHeadStart);
  connection.due = connection.stalls + limits_.bodyLag;
}

// Moves a connection's count to the address it now counts for.
void ConnectionGuard::attribute(Connection& connection, const std::string& address) {
  if (connection.address == address) return;
  if (--perAddress_[connection.address] == 0) perAddress_.erase(connection.address);
  ++perAddress_[address];
  connection.address = address;
}

// The pace window's slice of the body that `now` falls in, counted from the body's start.
std::int64_t ConnectionGuard::sliceOf(const Connection& connection, Clock::time_point now) const {
  const auto slice = std::max<std::int64_t>(limits_.paceWindow.count() / std::int64_t{paceSlices}, 1);
  return std::chrono::duration_cast<std::chrono::milliseconds>(now - connection.bodyStarted).count() / slice;
}

// Counts a body's bytes in the slice they came in, the slices it skipped as bringing none.
void ConnectionGuard::bring(Connection& connection, std::size_t bytes) {
  const std::int64_t now = sliceOf(connection, currentTime());
  for (std::int64_t skipped = connection.slice + 1; skipped <= std::min(now, connection.slice + std::int64_t{paceSlices});
       ++skipped) {
    connection.brought[static_cast<std::size_t>(skipped) % paceSlices] = 0;
  }
  connection.slice = std::max(connection.slice, now);
  connection.brought[static_cast<std::size_t>(connection.slice) % paceSlices] += bytes;
}

// What a body being read weighs: what it holds, less for one that has kept coming faster than
// the floor rate over its last whole pace window, by the square of how many times the floor it
// came. A faster body frees its memory sooner, and a flood that would weigh as little must send
// as fast on every body. Only a body past its first window is judged by its pace: one that
// opens with a burst pays for all it holds.
double ConnectionGuard::weighs(const Connection& connection, Clock::time_point now) const {
  const auto held = static_cast<double>(connection.held);
  const std::int64_t slice = sliceOf(connection, now);
  if (slice <= std::int64_t{paceSlices}) return held;
  std::size_t brought = 0;
  for (std::int64_t counted = slice - std::int64_t{paceSlices}; counted < slice; ++counted) {
    if (counted <= connection.slice && counted > connection.slice - std::int64_t{paceSlices}) {
      brought += connection.brought[static_cast<std::size_t>(counted) % paceSlices];
    }
  }
  const double pace = static_cast<double>(brought) * 1000.0 / static_cast<double>(limits_.paceWindow.count());
  const auto floor = static_cast<double>(limits_.bodyFloor);
  if (pace <= floor) return held;
  return held * (floor / pace) * (floor / pace);
}

// Past the memory for bodies, the address whose bodies being read weigh the most gives way, its
// heaviest body first, until the rest fit. An address weighs what its bodies weigh times how
// many it sends at once. A body's burst counts whatever its pace: were a body that came fast
// charged only for its time, a flood whose bodies burst as they open and are opened again as
// they are cut would stay young and cheap, and a participant's upload, the oldest body there,
// would give way first. A flood of many bodies from each address ends its own bodies before a
// participant's single upload, and so does one of slow bodies from many addresses before an
// upload that keeps coming faster. A body already read stays: its call is being answered.
void ConnectionGuard::makeRoomForBodies() {
  struct Weight {
    std::size_t bodies = 0;
    double weighs = 0;
  };
  const Clock::time_point now = currentTime();
  while (bodiesHeld_ > limits_.bodiesInMemory) {
    std::unordered_map<std::string, Weight> weights;
    for (const auto& [id, connection] : connections_) {
      if (connection.cut || connection.phase != Phase::body) continue;
      Weight& weight = weights[connection.address];
      ++weight.bodies;
      weight.weighs += weighs(connection, now);
    }
    const auto heaviest = std::max_element(weights.begin(), weights.end(), [](const auto& one, const auto& other) {
      return one.second.bodies * one.second.weighs < other.second.bodies * other.second.weighs;
    });
    // Bodies that hold nothing free nothing: what is held is being answered.
    if (heaviest == weights.end() || heaviest->second.weighs <= 0) return;
    Connection* chosen = nullptr;
    for (auto& [id, connection] : connections_) {
      if (connection.cut || connection.phase != Phase::body || connection.address != heaviest->first) continue;
      if (!chosen || weighs(connection, now) > weighs(*chosen, now)) chosen = &connection;
    }
    cut(*chosen);
  }
}

// A cut connection's body is dropped as its thread ends.
void ConnectionGuard::letGo(Connection& connection) {
  bodiesHeld_ -= connection.held;
  letGoSinceTrim_ += connection.held;
  connection.held = 0;
}

// Past the address's own bound, its connection that stalled first makes room.
bool ConnectionGuard::cutStalled(const std::string& address) {
  const Clock::time_point now = currentTime();
  Connection* first = nullptr;
  for (auto& [id, connection] : connections_) {
    if (connection.cut || connection.address != address || connection.stalls > now) continue;
    if (!first || connection.stalls < first->stalls) first = &connection;
  }
  if (!first) return false;
  cut(*first);
  return true;
}

// Past the bound in all, the address holding the most connections makes room, when it holds
// more than the newcomer's would then hold: many addresses that fill the server hold each other
// off, and a caller of its own still comes in. Of its connections, one waiting for a header or
// stalled gives way first, the one that stalled first; then the body that has taken the most, so
// that bodies kept just above the floor rate cannot hold every place. A call being worked on or
// an answer going out keeps its place.
bool ConnectionGuard::cutForNewcomer(const std::string& address) {
  // Most newcomers in a flood are refused here, without a look at every connection.
  const std::size_t newcomerHolds = holds(address);
  const bool anyHoldsMore = std::any_of(perAddress_.begin(), perAddress_.end(),
                                        [&](const auto& entry) { return entry.second > newcomerHolds + 1; });
  if (!anyHoldsMore) return false;
  const Clock::time_point now = currentTime();
  const auto waiting = [now](const Connection& connection) {
    return connection.phase == Phase::header || connection.stalls <= now;
  };
  const auto givesWayBefore = [&](const Connection& one, const Connection& other) {
    if (waiting(one) != waiting(other)) return waiting(one);
    return waiting(one) ? one.stalls < other.stalls : one.held > other.held;
  };
  Connection* chosen = nullptr;
  std::size_t chosenHolds = 0;
  for (auto& [id, connection] : connections_) {
    if (connection.cut || connection.phase == Phase::work || (connection.phase == Phase::answer && !waiting(connection))) {
      continue;
    }
    const std::size_t held = holds(connection.address);
    if (!chosen || held > chosenHolds || (held == chosenHolds && givesWayBefore(connection, *chosen))) {
      chosen = &connection;
      chosenHolds = held;
    }
  }
  if (!chosen || chosenHolds <= newcomerHolds + 1) return false;
  cut(*chosen);
  return true;
}

// Counted without adding an entry: a refused address leaves nothing behind.
std::size_t ConnectionGuard::holds(const std::string& address) const {
  const auto found = perAddress_.find(address);
  return found == perAddress_.end() ? 0 : found->second;
}

void ConnectionGuard::cut(Connection& connection) {
  shutdown(connection.socket, SHUT_RDWR);
  connection.cut = true;
  --perAddress_[connection.address];
  --counted_;
  letGo(connection);
}

void ConnectionGuard::watch() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    wake_.wait_for(lock, std::chrono::milliseconds(100));
    const Clock::time_point now = currentTime();
    for (auto& [id, connection] : connections_) {
      if (!connection.cut && now > connection.due) cut(connection);
    }
    // Bodies let go are handed back to the system once they add up: each connection's thread
    // keeps its own pool of memory, which a flood would otherwise leave filled.
    if (letGoSinceTrim_ > trimAfter && bodiesHeld_ < trimAfter) {
      letGoSinceTrim_ = 0;
      lock.unlock();
      malloc_trim(0);
      lock.lock();
    }
  }
}

}  // namespace study_server
