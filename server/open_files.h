#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace study_server {

// What a connection may hold open at once: its socket, and a stored file it sends or a picture or
// recording it writes.
inline constexpr std::size_t descriptorsPerConnection = 2;
// What the server holds open beside its connections: its console, its listening socket, its
// database and that database's log and shared memory, the files a start or a mail writes, and the
// connections accepted past the bound while they are refused.
inline constexpr std::size_t descriptorsBesideConnections = 128;

// The process's limit on open files: its soft limit before and after the server raised it as far as
// the hard limit allows, and the hard limit.
struct OpenFileLimit {
  std::uint64_t was = 0;
  std::uint64_t now = 0;
  std::uint64_t hard = 0;
};

// Raises the process's soft limit on open files as far as its hard limit allows: a shell's soft
// limit is commonly 1,024, which two descriptors a connection would spend before the bound on
// connections is met.
OpenFileLimit raiseOpenFileLimit();

// The connections that `descriptors` open files leave room for, at most `wanted`: each connection
// refused for want of a place is refused before a participant's call is for want of a descriptor.
std::size_t connectionsWithin(std::uint64_t descriptors, std::size_t wanted);

// What the console says at the start of the limit and of the connections it allows.
std::string openFilesText(const OpenFileLimit& limit, std::size_t connections);

}  // namespace study_server
