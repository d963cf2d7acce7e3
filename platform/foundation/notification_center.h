#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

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
 private:
  struct Registry;

 public:
  using Block = std::function<void(const Notification&)>;

  // One registration, held by its observer. Destroying the token, or assigning another to it,
  // removes the registration, so a block never runs after the owner of its token is gone. An
  // empty token observes nothing. It may outlive its centre.
  class Token {
   public:
    Token() = default;
    Token(Token&& other) noexcept;
    Token& operator=(Token&& other) noexcept;
    ~Token();

   private:
    friend class NotificationCenter;
    Token(std::weak_ptr<Registry> registry, std::uint64_t id) : registry_(std::move(registry)), id_(id) {}
    void remove();

    std::weak_ptr<Registry> registry_;
    std::uint64_t id_ = 0;
  };

  NotificationCenter();
  NotificationCenter(const NotificationCenter&) = delete;
  NotificationCenter& operator=(const NotificationCenter&) = delete;
  ~NotificationCenter();

  static NotificationCenter& defaultCenter();

  // `name` none means every name; `sender` null means any sender. The centre keeps no
  // reference to the sender, only its address. The observer stays registered as long as the
  // token lives.
  [[nodiscard]] Token addObserver(std::optional<std::string> name, const void* sender, Block block);

  void post(Notification notification);
  void post(std::string name, std::shared_ptr<void> object = nullptr, nlohmann::json userInfo = nullptr);

 private:
  std::shared_ptr<Registry> registry_;
};

}  // namespace platform
