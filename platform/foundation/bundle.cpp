/*
 * Finds resources by file name anywhere below one folder and serves values from its Info.json.
 * File lookups walk the folders anew on each call, and data() reads whatever path() finds. The
 * Info values are parsed once, at construction, so later changes to that file are not seen.
 */
#include "platform/foundation/bundle.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/foundation/log.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

fs::path mainResourcePath() {
  if (const char* dir = std::getenv("VELM_RESOURCES_DIR"); dir && *dir) return dir;
  return VELM_DEFAULT_RESOURCES_DIR;
}

nlohmann::json readInfo(const fs::path& file) {
  std::ifstream stream(file, std::ios::binary);
  if (!stream) return nlohmann::json::object();
  // With exceptions turned off, malformed text gives a discarded value, which is not an object
  // either. It therefore takes the same warning and empty result as valid JSON of another kind.
  auto info = nlohmann::json::parse(stream, nullptr, false);
  if (info.is_object()) return info;
  Log::warning("Bundle: " + file.filename().string() + " is not a JSON object; no Info values");
  return nlohmann::json::object();
}

// Depth-first, each folder's own files before its subfolders, subfolders by name.
std::optional<fs::path> findFile(const fs::path& folder, const std::string& fileName) {
  std::error_code error;
  if (fs::is_regular_file(folder / fileName, error)) return folder / fileName;
  std::vector<fs::path> subfolders;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    if (entry.is_directory(error)) subfolders.push_back(entry.path());
  }
  // Directory iteration has no set order; sorting makes the same file win each time when two
  // subfolders hold the name.
  std::sort(subfolders.begin(), subfolders.end());
  for (const auto& subfolder : subfolders) {
    if (auto found = findFile(subfolder, fileName)) return found;
  }
  return std::nullopt;
}

}  // namespace

Bundle& Bundle::main() {
  static Bundle bundle(mainResourcePath());
  return bundle;
}

Bundle::Bundle(fs::path resourcePath)
    : resourcePath_(std::move(resourcePath)), info_(readInfo(resourcePath_ / "Info.json")) {}

std::optional<fs::path> Bundle::path(std::string_view name, std::string_view extension) const {
  // Names are matched against single files, so one with a folder part is refused rather than
  // searched for.
  if (name.empty() || name.find('/') != std::string_view::npos) return std::nullopt;
  // Both "aiff" and ".aiff" are accepted: "mute" with either gives "mute.aiff".
  if (extension.starts_with('.')) extension.remove_prefix(1);
  std::string fileName(name);
  if (!extension.empty()) fileName.append(".").append(extension);
  return findFile(resourcePath_, fileName);
}

std::optional<Data> Bundle::data(std::string_view name, std::string_view extension) const {
  auto file = path(name, extension);
  if (!file) return std::nullopt;
  std::ifstream stream(*file, std::ios::binary);
  if (!stream) return std::nullopt;
  return Data(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

nlohmann::json Bundle::object(std::string_view infoKey) const {
  auto found = info_.find(infoKey);
  return found == info_.end() ? nlohmann::json() : *found;
}

}  // namespace platform
