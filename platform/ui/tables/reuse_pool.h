#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Views that scrolled out, kept per reuse identifier and handed out again before new ones are
// made. A reused view keeps whatever it showed last.
template <class View>
class ReusePool {
 public:
  using Factory = std::function<std::shared_ptr<View>(const std::string& identifier)>;

  void registerFactory(const std::string& identifier, Factory factory) {
    factories_[identifier] = std::move(factory);
  }
  bool isRegistered(const std::string& identifier) const { return factories_.contains(identifier); }
  void enqueue(const std::string& identifier, std::shared_ptr<View> view) {
    pools_[identifier].push_back(std::move(view));
  }
  // A queued view, else a new one from the registration; none when neither exists.
  std::shared_ptr<View> dequeue(const std::string& identifier, bool& reused) {
    reused = false;
    auto& pool = pools_[identifier];
    if (!pool.empty()) {
      auto view = pool.back();
      pool.pop_back();
      reused = true;
      return view;
    }
    auto factory = factories_.find(identifier);
    if (factory == factories_.end()) return nullptr;
    return factory->second(identifier);
  }
  std::size_t queuedCount(const std::string& identifier) const {
    auto pool = pools_.find(identifier);
    return pool == pools_.end() ? 0 : pool->second.size();
  }

 private:
  std::map<std::string, Factory> factories_;
  std::map<std::string, std::vector<std::shared_ptr<View>>> pools_;
};

}  // namespace platform
