#include "server/connection_guard.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace study_server {
namespace {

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

ConnectionGuard::ConnectionGuard(ConnectionLimits limits) : limits_(limits), watchdog_([this] { watch(); }) {}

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
  std::lock_guard guard(mutex_);
  if (holds(address) >= limits_.connectionsPerAddress && !cutLongestWaiting(address)) return false;
  if (counted_ >= limits_.connections && !cutForNewcomer(address)) return false;
  const int watched = dup(socket);
  if (watched < 0) return false;
  const std::uint64_t id = nextId_++;
  connections_.emplace(id, Connection{watched, address, true, Clock::now(), false});
  ++perAddress_[address];
  ++counted_;
  connectionOfThread = id;
  return true;
}

void ConnectionGuard::headerRead() {
  std::lock_guard guard(mutex_);
  if (const auto found = connections_.find(connectionOfThread); found != connections_.end()) {
    found->second.waitingForHeader = false;
    found->second.since = Clock::now();
  }
}

void ConnectionGuard::answered() {
  std::lock_guard guard(mutex_);
  if (const auto found = connections_.find(connectionOfThread); found != connections_.end()) {
    found->second.waitingForHeader = true;
    found->second.since = Clock::now();
  }
}

void ConnectionGuard::release() {
  std::lock_guard guard(mutex_);
  const auto found = connections_.find(connectionOfThread);
  connectionOfThread = 0;
  if (found == connections_.end()) return;
  if (!found->second.cut) {
    --perAddress_[found->second.address];
    --counted_;
  }
  if (perAddress_[found->second.address] == 0) perAddress_.erase(found->second.address);
  close(found->second.watched);
  connections_.erase(found);
}

// Past the address's own bound, its connection that has waited longest for a header, and longer
// than the patience, makes room.
bool ConnectionGuard::cutLongestWaiting(const std::string& address) {
  const Clock::time_point waitedEnough = Clock::now() - limits_.patience;
  Connection* oldest = nullptr;
  for (auto& [id, connection] : connections_) {
    if (connection.cut || !connection.waitingForHeader || connection.address != address) continue;
    if (connection.since <= waitedEnough && (!oldest || connection.since < oldest->since)) oldest = &connection;
  }
  if (!oldest) return false;
  cut(*oldest);
  return true;
}

// Past the bound in all, the address holding the most connections makes room with the one that
// has waited longest for a header, when it holds more than the newcomer's would then hold: many
// addresses that fill the server hold each other off, and a caller of its own still comes in.
bool ConnectionGuard::cutForNewcomer(const std::string& address) {
  // Most newcomers in a flood are refused here, without a look at every connection.
  const std::size_t newcomerHolds = holds(address);
  const bool anyHoldsMore = std::any_of(perAddress_.begin(), perAddress_.end(),
                                        [&](const auto& entry) { return entry.second > newcomerHolds + 1; });
  if (!anyHoldsMore) return false;
  Connection* chosen = nullptr;
  std::size_t chosenHolds = 0;
  for (auto& [id, connection] : connections_) {
    if (connection.cut || !connection.waitingForHeader) continue;
    const std::size_t held = holds(connection.address);
    if (!chosen || held > chosenHolds || (held == chosenHolds && connection.since < chosen->since)) {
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
  shutdown(connection.watched, SHUT_RDWR);
  connection.cut = true;
  --perAddress_[connection.address];
  --counted_;
}

void ConnectionGuard::watch() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    wake_.wait_for(lock, std::chrono::milliseconds(100));
    const Clock::time_point now = Clock::now();
    for (auto& [id, connection] : connections_) {
      if (connection.cut) continue;
      const auto allowed = connection.waitingForHeader ? limits_.header : limits_.exchange;
      if (now - connection.since > allowed) cut(connection);
    }
  }
}

}  // namespace study_server
