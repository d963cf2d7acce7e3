#include "platform/security/keychain.h"

#include <nlohmann/json.hpp>

#include "platform/foundation/app_folders.h"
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
  keychain.loaded_ = false;
  keychain.items_.clear();
}

void Keychain::loadIfNeeded() {
  if (loaded_) return;
  loaded_ = true;
  file_ = AppFolders::library() / kFileName;
  items_.clear();
  SecureFile::load(file_, [this](std::string_view bytes) {
    try {
      items_ = nlohmann::json::parse(bytes).get<std::map<std::string, std::string>>();
      return true;
    } catch (const nlohmann::json::exception&) {
      items_.clear();
      return false;
    }
  });
}

bool Keychain::save(const std::map<std::string, std::string>& items) {
  if (!SecureFile::write(file_, nlohmann::json(items).dump())) return false;
  items_ = items;
  return true;
}

std::optional<std::string> Keychain::get(const std::string& key) {
  std::lock_guard lock(mutex_);
  loadIfNeeded();
  const auto found = items_.find(key);
  return found == items_.end() ? std::nullopt : std::optional(found->second);
}

bool Keychain::set(const std::string& value, const std::string& key) {
  std::lock_guard lock(mutex_);
  loadIfNeeded();
  auto items = items_;
  items.insert_or_assign(key, value);
  return save(items);
}

bool Keychain::remove(const std::string& key) {
  std::lock_guard lock(mutex_);
  loadIfNeeded();
  if (!items_.contains(key)) return true;
  auto items = items_;
  items.erase(key);
  return save(items);
}

}  // namespace platform
