#include "src/gallery/held_photographs.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/foundation/app_folders.h"
#include "platform/foundation/log.h"
#include "platform/foundation/secure_file.h"
#include "platform/security/sha256.h"
#include "src/base/app_config.h"
#include "src/base/session_store.h"
#include "src/gallery/body_map_keep.h"
#include "src/network/kept_things.h"

namespace app {

namespace {

namespace fs = std::filesystem;

// Far past any photograph the camera takes, as Base64: a file past it is none of this app's.
constexpr std::uintmax_t largestHeldFile = 64u << 20;

// 32 hex digits of the SHA-256 of `pieces`, each piece's length first.
std::string digestOf(std::initializer_list<std::string_view> pieces) {
  platform::Sha256 digest;
  for (const std::string_view piece : pieces) {
    digest.add(std::to_string(piece.size()) + ":");
    digest.add(piece);
  }
  platform::Data whole = digest.finish();
  whole.resize(16);
  return platform::lowercaseHex(whole);
}

// The signed-in participant's place, on the back end in use; none without one.
std::optional<fs::path> heldFolder() {
  const auto participant = storedUserId();
  if (!Stored::loggedIn.valueOr(false) || !participant) return std::nullopt;
  return platform::AppFolders::library() / "Held photographs" /
         digestOf({AppConfig::shared().apiBaseURL, std::to_string(*participant)});
}

std::string heldName(const std::string& area, const std::string& photo) {
  return digestOf({area, photo}) + ".json";
}

std::optional<HeldPhotograph> readHeld(const fs::path& file) {
  std::string bytes;
  if (platform::SecureFile::read(file, bytes, largestHeldFile) != 0) return std::nullopt;
  const auto tree = nlohmann::json::parse(bytes, nullptr, false);
  if (!tree.is_object() || !tree.contains("area") || !tree.contains("photo") || !tree["area"].is_string() ||
      !tree["photo"].is_string()) {
    return std::nullopt;
  }
  return HeldPhotograph{tree["area"].get<std::string>(), tree["photo"].get<std::string>(),
                        tree.value("toGallery", false)};
}

void removeHeld(const fs::path& file) {
  std::error_code error;
  fs::remove(file, error);
  if (error) platform::Log::error("A held photograph could not be removed: " + error.message());
}

}  // namespace

bool holdPhotograph(const HeldPhotograph& held) {
  const auto folder = heldFolder();
  if (!folder) return false;
  const fs::path file = *folder / heldName(held.area, held.photo);
  std::error_code error;
  if (fs::is_regular_file(file, error)) return true;
  platform::AppFolders::makeOwnerOnlyFolder(*folder, error);
  if (error) {
    platform::Log::error("The held photographs' folder could not be made: " + error.message());
    return false;
  }
  const nlohmann::json tree = {{"area", held.area}, {"photo", held.photo}, {"toGallery", held.toGallery}};
  return platform::SecureFile::write(file, tree.dump());
}

bool isPhotographHeld(const std::string& area, const std::string& photo) {
  const auto folder = heldFolder();
  std::error_code ignored;
  return folder && fs::is_regular_file(*folder / heldName(area, photo), ignored);
}

void letHeldPhotographGo(const std::string& area, const std::string& photo) {
  const auto folder = heldFolder();
  if (!folder) return;
  const fs::path file = *folder / heldName(area, photo);
  std::error_code ignored;
  if (!fs::exists(file, ignored)) return;
  // A reply's handler holds the kept keys' write back until it returns: on disk first.
  KeptThings::writeHeldBack();
  removeHeld(file);
}

std::vector<HeldPhotograph> heldPhotographs() {
  const auto folder = heldFolder();
  if (!folder) return {};
  std::vector<std::pair<fs::file_time_type, HeldPhotograph>> found;
  platform::AppFolders::forEachEntry(*folder, [&found](const fs::directory_entry& entry) {
    if (entry.path().extension() != ".json" || entry.path().filename().string().starts_with('.')) return;
    std::error_code ignored;
    if (auto held = readHeld(entry.path())) found.emplace_back(fs::last_write_time(entry.path(), ignored), *held);
  });
  std::ranges::stable_sort(found, {}, &std::pair<fs::file_time_type, HeldPhotograph>::first);
  std::vector<HeldPhotograph> held;
  for (auto& [written, photograph] : found) held.push_back(std::move(photograph));
  return held;
}

bool isKeepUnfinished(const HeldPhotograph& held) {
  BodyMapKeep keep;
  keep.begin(held.area, held.photo, held.toGallery, BodyMapKeep::keysOf(held.area, held.photo));
  return keep.isUnfinished();
}

void letHeldPhotographsOfNoKeepGo() {
  for (const HeldPhotograph& held : heldPhotographs()) {
    if (isKeepUnfinished(held)) continue;
    if (const auto folder = heldFolder()) removeHeld(*folder / heldName(held.area, held.photo));
  }
}

}  // namespace app
