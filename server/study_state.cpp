#include "server/study_state.h"

#include <openssl/rand.h>

#include <chrono>
#include <cstdio>
#include <fstream>

#include "server/demo_study.h"

namespace study_server {
namespace {

namespace fs = std::filesystem;

// The server's folders and files hold participants' data: readable by the owner only, wherever
// the data folder is. Folders made on the way to it are the owner's only too.
fs::path prepared(const fs::path& folder) {
  const fs::path parent = folder.parent_path();
  if (!parent.empty() && parent != folder && !fs::exists(parent)) prepared(parent);
  fs::create_directory(folder);
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
  return folder;
}

// SQLite gives its log files the database file's permissions, so making that file owner-only
// before SQLite opens it covers all three.
fs::path ownerOnlyFile(const fs::path& file) {
  if (!fs::exists(file)) std::ofstream{file, std::ios::app};
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
  return file;
}

bool isStoredName(const std::string& name) {
  if (name.empty() || name.size() > 80) return false;
  for (const char c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') return false;
  }
  return name.front() != '.';
}

}  // namespace

StudyState::StudyState(ServerSettings settings, std::function<void(const std::string&)> console)
    : settings_(std::move(settings)),
      console_(std::move(console)),
      filesDir_(prepared(prepared(settings_.dataDir) / "files")),
      database_(ownerOnlyFile(settings_.dataDir / "study.sqlite3")) {
  seedDemoStudy(database_);
}

std::int64_t StudyState::now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string StudyState::storeFile(std::int64_t userId, const std::string& kind, const std::string& bytes,
                                  const std::string& extension, const std::string& description) {
  // The name opens the file without a session, so its random part is as hard to guess as a
  // token: 128 bits from the system's random source.
  unsigned char random[16];
  if (RAND_bytes(random, sizeof random) != 1) throw DatabaseError("no random source for a file name");
  std::string suffix;
  for (const unsigned char byte : random) {
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02x", byte);
    suffix += digits;
  }
  const std::string name = kind + "_" + std::to_string(userId) + "_" + suffix + "." + extension;
  // The file is whole on disk before a row names it, so a confirmed row never points at half a
  // file; a file without a row (a crash in between) is never served.
  const auto partial = filesDir_ / (name + ".partial");
  {
    std::ofstream out(ownerOnlyFile(partial), std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) throw DatabaseError("cannot write " + partial.string());
  }
  std::filesystem::rename(partial, filesDir_ / name);
  database_.run("INSERT INTO files (user_id, kind, stored_name, description, created_at) VALUES (?1, ?2, ?3, ?4, ?5)",
                {userId, kind, name, description, now()});
  return name;
}

std::optional<std::filesystem::path> StudyState::storedFile(const std::string& storedName) const {
  if (!isStoredName(storedName)) return std::nullopt;
  return filesDir_ / storedName;
}

}  // namespace study_server
