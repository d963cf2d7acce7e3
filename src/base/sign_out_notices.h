#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace app {

// What stays on the phone for a participant whose session ends: work of theirs that has not
// reached the back end (a feature registers how to find it). Their own Logout asks with it first;
// every other end of a session (the lock's, one ended elsewhere) tells it over the sign-in screen.
// Read while the session still names its owner. Main thread only.
class SignOutNotices {
 public:
  // A notice is none when there is nothing to tell. A second notice under a name replaces the first.
  static void add(const std::string& name, std::function<std::optional<std::string>()> notice);
  // Every notice that has something to tell, in the order of their names.
  static std::vector<std::string> pending();
};

}  // namespace app
