/*
 * Keeps a map of text items in memory and mirrors it to one JSON file. Each public operation on
 * the items takes the mutex, loads the file if that has not yet succeeded, then works on the map;
 * the private helpers rely on that lock being held. Changes are made on a copy, which replaces the
 * map only after the file has been written.
 */
#include "platform/security/keychain.h"

#include <nlohmann/json.hpp>

#include "platform/foundation/log.h"
#include "platform/foundation/secure_file.h"

namespace platform {
namespace {

constexpr const char* kFileName = "keychain.json";

}  // namespace

Keychain& Keychain::standard() {
  static Keychain instance;
  return instance;
}

void Keychain::resetStandard() {
  auto& keychain = standard();
  std::lock_guard lock(keychain.mutex_);
  keychain.located_ = false;
  keychain.file_.reset();
  keychain.loaded_ = false;
  keychain.items_.clear();
}

bool Keychain::loadIfNeeded() {
  if (loaded_) return true;
  if (!located_) {
    located_ = true;
    file_ = SecureFile::locate(kFileName);
  }
  // With no file the empty map counts as loaded, and `save` then skips the disk.
  if (!file_) return loaded_ = true;
  std::map<std::string, std::string> stored;
  const auto decode = [&stored](std::string_view bytes) {
    stored = nlohmann::json::parse(bytes).get<std::map<std::string, std::string>>();
  };
  const auto outcome = SecureFile::load(*file_, decode, largestFile);
  // `loaded_` stays false, so the next call tries the same path again; saving now would overwrite
  // items that were not read.
  if (outcome == SecureFile::LoadOutcome::unreadable) return false;
  items_ = std::move(stored);
  return loaded_ = true;
}

bool Keychain::save(const std::map<std::string, std::string>& items) {
  if (file_) {
    const std::string bytes = nlohmann::json(items).dump();
    // Written, it would be set aside at the next start, and every item with it.
    if (bytes.size() > largestFile) {
      Log::error("The keychain's items would pass " + std::to_string(largestFile) + " bytes; the change is refused");
      return false;
    }
    if (!SecureFile::write(*file_, bytes)) return false;
  }
  items_ = items;
  return true;
}

std::optional<std::string> Keychain::get(const std::string& key) {
  std::lock_guard lock(mutex_);
  if (!loadIfNeeded()) return std::nullopt;
  const auto found = items_.find(key);
  return found == items_.end() ? std::nullopt : std::optional(found->second);
}

bool Keychain::set(const std::string& value, const std::string& key) {
  std::lock_guard lock(mutex_);
  if (!loadIfNeeded()) return false;
  auto items = items_;
  items.insert_or_assign(key, value);
  return save(items);
}

bool Keychain::remove(const std::string& key) {
  std::lock_guard lock(mutex_);
  if (!loadIfNeeded()) return false;
  // An absent key is already removed, so this succeeds without rewriting the file.
  if (!items_.contains(key)) return true;
  auto items = items_;
  items.erase(key);
  return save(items);
}

}  // namespace platform
