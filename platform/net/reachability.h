#pragma once

#include <atomic>

namespace platform {

// Whether the network can be reached. The machine is taken to be online; tests set it offline to
// see the app's offline paths, and the HTTP client then fails requests without sending them.
class Reachability {
 public:
  static Reachability& shared();

  bool isReachable() const { return reachable_.load(); }
  void setReachable(bool reachable) { reachable_.store(reachable); }

 private:
  Reachability() = default;
  std::atomic<bool> reachable_{true};
};

}  // namespace platform
