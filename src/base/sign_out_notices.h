#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace app {

// What a participant's own sign-out should tell them first: work of theirs that has not reached
// the back end (a feature registers how to find it). A sign-out the participant did not ask for
// (a session ended elsewhere) asks nothing. Main thread only.
class SignOutNotices {
 public:
  // A notice is none when there is nothing to tell. A second notice under a name replaces the first.
  static void add(const std::string& name, std::function<std::optional<std::string>()> notice);
  // Every notice that has something to tell, in the order of their names.
  static std::vector<std::string> pending();
};

}  // namespace app
