#include "platform/foundation/notification_center.h"

#include <algorithm>

namespace platform {

NotificationCenter& NotificationCenter::defaultCenter() {
  static NotificationCenter center;
  return center;
}

std::uint64_t NotificationCenter::add(const void* observer, std::optional<std::string> name,
                                      const void* sender, Block block) {
  std::lock_guard lock(mutex_);
  auto id = nextId_++;
  entries_.push_back(std::make_shared<Entry>(Entry{id, observer, std::move(name), sender, std::move(block)}));
  return id;
}

NotificationCenter::Token NotificationCenter::addObserver(std::optional<std::string> name, const void* sender,
                                                          Block block) {
  return Token{add(nullptr, std::move(name), sender, std::move(block))};
}

void NotificationCenter::addObserver(const void* observer, std::optional<std::string> name, const void* sender,
                                     Block block) {
  add(observer, std::move(name), sender, std::move(block));
}

void NotificationCenter::removeObserver(Token token) {
  std::lock_guard lock(mutex_);
  std::erase_if(entries_, [&](const std::shared_ptr<Entry>& entry) {
    if (entry->id != token.id) return false;
    entry->removed = true;
    return true;
  });
}

void NotificationCenter::removeObserver(const void* observer, std::optional<std::string> name) {
  if (!observer) return;
  std::lock_guard lock(mutex_);
  std::erase_if(entries_, [&](const std::shared_ptr<Entry>& entry) {
    if (entry->observer != observer || (name && entry->name != name)) return false;
    entry->removed = true;
    return true;
  });
}

void NotificationCenter::post(Notification notification) {
  std::vector<std::shared_ptr<Entry>> matching;
  {
    std::lock_guard lock(mutex_);
    for (const auto& entry : entries_) {
      if (entry->name && *entry->name != notification.name) continue;
      if (entry->sender && entry->sender != notification.object.get()) continue;
      matching.push_back(entry);
    }
  }
  for (const auto& entry : matching) {
    {
      std::lock_guard lock(mutex_);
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
