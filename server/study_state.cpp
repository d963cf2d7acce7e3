#include "server/study_state.h"

#include <openssl/rand.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>

#include "server/demo_study.h"
#include "server/passwords.h"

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

// What a crash left half written: never named by a row, so never served.
void removePartialFiles(const fs::path& folder) {
  std::error_code failed;
  for (const auto& entry : fs::directory_iterator(folder, failed)) {
    if (entry.path().extension() == ".partial") fs::remove(entry.path(), failed);
  }
}

}  // namespace

StudyState::StudyState(ServerSettings settings, std::function<void(const std::string&)> console)
    : settings_(std::move(settings)),
      console_(std::move(console)),
      filesDir_(prepared(prepared(settings_.dataDir) / "files")),
      outboxDir_(prepared(settings_.dataDir / "outbox")),
      database_(ownerOnlyFile(settings_.dataDir / "study.sqlite3")) {
  seedDemoStudy(database_);
  removePartialFiles(filesDir_);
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
  // file; what a failure leaves (a full disk) is removed, here or by `settleFiles`.
  const auto partial = filesDir_ / (name + ".partial");
  unsettledFiles_.push_back(name);
  try {
    {
      std::ofstream out(ownerOnlyFile(partial), std::ios::binary);
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      if (!out.flush()) throw DatabaseError("cannot write " + partial.string());
    }
    fs::rename(partial, filesDir_ / name);
  } catch (...) {
    std::error_code ignored;
    fs::remove(partial, ignored);
    throw;
  }
  database_.run("INSERT INTO files (user_id, kind, stored_name, description, created_at) VALUES (?1, ?2, ?3, ?4, ?5)",
                {userId, kind, name, description, now()});
  return name;
}

std::optional<std::filesystem::path> StudyState::storedFile(const std::string& storedName) const {
  if (!isStoredName(storedName)) return std::nullopt;
  return filesDir_ / storedName;
}

std::string StudyState::deliverMail(const std::string& to, const std::string& subject, const std::string& text) {
  const std::time_t time = now();
  std::tm parts{};
  gmtime_r(&time, &parts);
  char stamp[40];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &parts);
  char date[64];
  std::strftime(date, sizeof date, "%a, %d %b %Y %H:%M:%S +0000", &parts);
  const std::string name = std::string(stamp) + "-" + randomHex(4) + ".eml";
  std::ofstream out(ownerOnlyFile(outboxDir_ / name), std::ios::binary);
  out << "From: Demo Eczema Study <no-reply@study.invalid>\r\nTo: " << to << "\r\nDate: " << date
      << "\r\nSubject: " << subject << "\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n" << text;
  if (!out.flush()) throw DatabaseError("cannot write " + (outboxDir_ / name).string());
  return name;
}

void StudyState::discardFile(std::int64_t userId, const std::string& storedName) {
  // Only a file of this participant's: a name of someone else's is left alone.
  if (database_.query("SELECT 1 FROM files WHERE user_id = ?1 AND stored_name = ?2", {userId, storedName}).empty()) {
    return;
  }
  database_.run("DELETE FROM files WHERE user_id = ?1 AND stored_name = ?2", {userId, storedName});
  unsettledFiles_.push_back(storedName);
}

void StudyState::settleFiles() noexcept {
  std::vector<std::string> names;
  names.swap(unsettledFiles_);
  for (const std::string& name : names) {
    if (!isStoredName(name)) continue;
    // A file whose row cannot be looked up stays: a stray file is served to nobody.
    bool named = true;
    try {
      named = !database_.query("SELECT 1 FROM files WHERE stored_name = ?1", {name}).empty();
    } catch (const std::exception&) {
    }
    if (named) continue;
    std::error_code ignored;
    fs::remove(filesDir_ / name, ignored);
  }
}

}  // namespace study_server
