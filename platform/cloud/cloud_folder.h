#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace platform {

// Where the cloud stand-ins keep their state: the folder "cloud" of the data root's library, so a
// demo run finds what the last one stored and every test starts from its own empty folder.
class CloudFolder {
 public:
  explicit CloudFolder(std::string fileName) : fileName_(std::move(fileName)) {}

  static std::filesystem::path path();
  // True on the first call after the data root changed: the owner drops what it holds and reads
  // `load()` again.
  bool rootChanged();
  // The stored JSON, or null when there is none or it cannot be read.
  nlohmann::json load() const;
  void save(const nlohmann::json& value) const;

 private:
  std::string fileName_;
  std::optional<std::filesystem::path> loadedRoot_;
};

}  // namespace platform
