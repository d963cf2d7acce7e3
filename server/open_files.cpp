#include "server/open_files.h"

#include <sys/resource.h>

#include <algorithm>

namespace study_server {
namespace {

// What Linux allows a process at most unless told otherwise (/proc/sys/fs/nr_open), for a hard
// limit of "unlimited", which no soft limit of open files may be.
constexpr std::uint64_t mostOpenFiles = 1024 * 1024;

}  // namespace

OpenFileLimit raiseOpenFileLimit() {
  rlimit limit{};
  // A limit that cannot be read bounds nothing here: the bound on connections stands alone.
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return {RLIM_INFINITY, RLIM_INFINITY, RLIM_INFINITY};
  OpenFileLimit result{limit.rlim_cur, limit.rlim_cur, limit.rlim_max};
  const rlim_t most = limit.rlim_max == RLIM_INFINITY ? rlim_t{mostOpenFiles} : limit.rlim_max;
  if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < most) {
    limit.rlim_cur = most;
    if (setrlimit(RLIMIT_NOFILE, &limit) == 0) result.now = most;
  }
  return result;
}

std::size_t connectionsWithin(std::uint64_t descriptors, std::size_t wanted) {
  if (descriptors <= descriptorsBesideConnections) return 1;
  const std::uint64_t room = (descriptors - descriptorsBesideConnections) / descriptorsPerConnection;
  return static_cast<std::size_t>(std::min<std::uint64_t>(std::max<std::uint64_t>(room, 1), wanted));
}

std::string openFilesText(const OpenFileLimit& limit, std::size_t connections) {
  const auto written = [](std::uint64_t count) {
    return count == RLIM_INFINITY ? std::string("unlimited") : std::to_string(count);
  };
  std::string text = "Open files: " + written(limit.now);
  text += limit.now == limit.was ? " (the hard limit is " + written(limit.hard) + ")"
                                 : " (raised from " + written(limit.was) + " to the hard limit)";
  return text + ", so at most " + std::to_string(connections) + " connections at once, " +
         std::to_string(descriptorsPerConnection) + " descriptors each";
}

}  // namespace study_server
