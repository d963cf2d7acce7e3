/*
 * Keeps observers in a registry that the centre owns and the tokens refer to weakly. Posting
 * collects the matching entries under the lock, then runs their blocks without it, so a block may
 * add or remove observers or post again. Observers added during a delivery are not in that
 * collected list and miss the notification.
 */
#include "platform/foundation/notification_center.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace platform {

struct NotificationCenter::Registry {
  struct Entry {
    std::uint64_t id;
    std::optional<std::string> name;
    const void* sender;
    Block block;
    // Erasing an entry does not reach the lists that running posts have already collected; this
    // flag does. It is guarded by the registry's mutex.
    bool removed = false;
  };

  void remove(std::uint64_t id) {
    std::lock_guard lock(mutex);
    std::erase_if(entries, [&](const std::shared_ptr<Entry>& entry) {
      if (entry->id != id) return false;
      entry->removed = true;
      return true;
    });
  }

  std::mutex mutex;
  std::vector<std::shared_ptr<Entry>> entries;
  // Starts at 1 because 0 is the id of an empty token.
  std::uint64_t nextId = 1;
};

NotificationCenter::Token::Token(Token&& other) noexcept
    : registry_(std::move(other.registry_)), id_(std::exchange(other.id_, 0)) {}

NotificationCenter::Token& NotificationCenter::Token::operator=(Token&& other) noexcept {
  if (this != &other) {
    // The token's old registration must go first, or its id would be overwritten and the entry
    // could no longer be removed.
    remove();
    registry_ = std::move(other.registry_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

NotificationCenter::Token::~Token() { remove(); }

void NotificationCenter::Token::remove() {
  // Locking fails once the centre is gone, and then there is nothing left to remove.
  if (auto registry = registry_.lock()) registry->remove(id_);
  registry_.reset();
  id_ = 0;
}

NotificationCenter::NotificationCenter() : registry_(std::make_shared<Registry>()) {}

NotificationCenter::~NotificationCenter() = default;

NotificationCenter& NotificationCenter::defaultCenter() {
  static NotificationCenter center;
  return center;
}

NotificationCenter::Token NotificationCenter::addObserver(std::optional<std::string> name, const void* sender,
                                                          Block block) {
  std::lock_guard lock(registry_->mutex);
  const auto id = registry_->nextId++;
  registry_->entries.push_back(
      std::make_shared<Registry::Entry>(Registry::Entry{id, std::move(name), sender, std::move(block)}));
  return Token(registry_, id);
}

void NotificationCenter::post(Notification notification) {
  std::vector<std::shared_ptr<Registry::Entry>> matching;
  {
    std::lock_guard lock(registry_->mutex);
    for (const auto& entry : registry_->entries) {
      if (entry->name && *entry->name != notification.name) continue;
      if (entry->sender && entry->sender != notification.object.get()) continue;
      matching.push_back(entry);
    }
  }
  for (const auto& entry : matching) {
    {
      // Checked again before each block, since an earlier block or another thread may have removed
      // this entry meanwhile.
      std::lock_guard lock(registry_->mutex);
      if (entry->removed) continue;
    }
    // The entry is held here, so an observer that removes itself can still finish running.
    entry->block(notification);
  }
}

void NotificationCenter::post(std::string name, std::shared_ptr<void> object, nlohmann::json userInfo) {
  post(Notification{std::move(name), std::move(object), std::move(userInfo)});
}

}  // namespace platform
