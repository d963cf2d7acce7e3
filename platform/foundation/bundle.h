#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/foundation/data.h"

namespace platform {

// The app's resources and its Info values. On the phone resources sit flat in the app bundle;
// here they may sit in subfolders of the resources folder, and are found by file name all the
// same (the top level first, then subfolders in name order).
class Bundle {
 public:
  // The resources folder: `VELM_RESOURCES_DIR` when set, else the repository's resources/.
  static Bundle& main();

  explicit Bundle(std::filesystem::path resourcePath);

  const std::filesystem::path& resourcePath() const { return resourcePath_; }

  // `extension` may be empty when `name` already carries it ("mute.aiff").
  std::optional<std::filesystem::path> path(std::string_view name, std::string_view extension) const;
  std::optional<Data> data(std::string_view name, std::string_view extension) const;

  // Info.json of the resources folder; an empty object when it is missing or unreadable.
  const nlohmann::json& infoDictionary() const { return info_; }
  // Null when the key is missing.
  nlohmann::json object(std::string_view infoKey) const;

 private:
  std::filesystem::path resourcePath_;
  nlohmann::json info_;
};

}  // namespace platform
