#include "platform/cloud/cloud_folder.h"

#include <fstream>
#include <sstream>

#include "platform/foundation/app_folders.h"
#include "platform/foundation/log.h"

namespace platform {

std::filesystem::path CloudFolder::path() {
  auto folder = AppFolders::library() / "cloud";
  std::filesystem::create_directories(folder);
  return folder;
}

bool CloudFolder::rootChanged() {
  const auto root = AppFolders::dataRoot();
  if (loadedRoot_ == root) return false;
  loadedRoot_ = root;
  return true;
}

nlohmann::json CloudFolder::load() const {
  std::ifstream stream(path() / fileName_, std::ios::binary);
  if (!stream) return nullptr;
  std::ostringstream contents;
  contents << stream.rdbuf();
  auto value = nlohmann::json::parse(contents.str(), nullptr, false);
  if (value.is_discarded()) return nullptr;
  return value;
}

void CloudFolder::save(const nlohmann::json& value) const {
  const auto file = path() / fileName_;
  std::ofstream stream(file, std::ios::binary | std::ios::trunc);
  stream << value.dump();
  if (!stream) Log::warning("The cloud stand-in could not write " + file.filename().string());
}

}  // namespace platform
