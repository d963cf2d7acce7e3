#pragma once

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace platform {

// Where the cloud stand-ins keep their state: the folder "cloud" of the data root's library, so a
// demo run finds what the last one stored and every test starts from its own empty folder. Each
// file is replaced whole and owner-only, and every change is made under a lock on the folder with
// what was stored last, so two processes sharing a data folder never lose each other's writes.
class CloudFolder {
 public:
  explicit CloudFolder(std::string fileName) : fileName_(std::move(fileName)) {}

  // The folder, made owner-only on first use; none, reported, when it cannot be made.
  static std::optional<std::filesystem::path> path();
  // True on the first call after the data root changed: the owner drops what it holds and reads
  // `load()` again.
  bool rootChanged();
  // The stored JSON, or null when there is none or it cannot be read. A damaged file is set
  // aside and reported.
  nlohmann::json load() const;
  // Under the folder's lock: hands `change` what is stored now (null when nothing is) and stores
  // what it leaves there. Answers the failure's text when the change could not be stored; the
  // stored file is then as it was.
  std::optional<std::string> update(const std::function<void(nlohmann::json& stored)>& change) const;
  std::optional<std::string> save(const nlohmann::json& value) const;

 private:
  std::string fileName_;
  std::optional<std::filesystem::path> loadedRoot_;
};

}  // namespace platform
