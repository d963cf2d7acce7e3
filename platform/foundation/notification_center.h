#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

struct Notification {
  std::string name;
  // The sender, opaque to the centre; observers may filter on it.
  std::shared_ptr<void> object;
  nlohmann::json userInfo;
};

// Delivers named notifications to the observers registered for them, synchronously on the
// posting thread, in the order of registration. Observers may add or remove observers while
// being told; one removed during a delivery is not told any more.
class NotificationCenter {
 public:
  using Block = std::function<void(const Notification&)>;
  struct Token {
    std::uint64_t id = 0;
  };

  static NotificationCenter& defaultCenter();

  // `name` none means every name; `sender` null means any sender. The centre keeps no
  // reference to the sender, only its address.
  Token addObserver(std::optional<std::string> name, const void* sender, Block block);
  // The same, registered on behalf of `observer` so that it can later remove all its own.
  void addObserver(const void* observer, std::optional<std::string> name, const void* sender, Block block);

  void removeObserver(Token token);
  // Every registration of `observer`, or those for `name` when given.
  void removeObserver(const void* observer, std::optional<std::string> name = std::nullopt);

  void post(Notification notification);
  void post(std::string name, std::shared_ptr<void> object = nullptr, nlohmann::json userInfo = nullptr);

 private:
  struct Entry {
    std::uint64_t id;
    const void* observer;
    std::optional<std::string> name;
    const void* sender;
    Block block;
    bool removed = false;
  };
  std::uint64_t add(const void* observer, std::optional<std::string> name, const void* sender, Block block);

  std::mutex mutex_;
  std::vector<std::shared_ptr<Entry>> entries_;
  std::uint64_t nextId_ = 1;
};

}  // namespace platform
