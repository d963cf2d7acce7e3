#include "server/study_state.h"

#include <openssl/rand.h>
#include <unicode/uchar.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <set>

#include "server/demo_study.h"
#include "server/passwords.h"
#include "server/utf8.h"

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

// Writes the bytes to a new file and forces them to the disk, so that a row committed after it
// never names a file a power cut could leave empty.
void writeDurably(const fs::path& file, const std::string& bytes) {
  const int out = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (out < 0) throw DatabaseError("cannot write " + file.string() + ": " + std::strerror(errno));
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t wrote = ::write(out, bytes.data() + written, bytes.size() - written);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) break;
    written += static_cast<std::size_t>(wrote);
  }
  const int error = written < bytes.size() ? errno : ::fsync(out) == 0 ? 0 : errno;
  ::close(out);
  if (written < bytes.size() || error != 0) {
    const std::string why = "cannot write " + file.string() + ": " + std::strerror(error ? error : EIO);
    // A size limit fails a write as a full disk does.
    if (error == ENOSPC || error == EDQUOT || error == EFBIG) throw DiskFull(why);
    throw DatabaseError(why);
  }
}

// A file no row names was written by a call the server did not live to end (a kill between the
// file and its row, or a transaction it never committed): nothing serves it, so it goes at the
// next start, as does anything half written.
void removeUnnamedFiles(Database& database, const fs::path& folder) {
  std::set<std::string> named;
  for (const Row& row : database.query("SELECT stored_name FROM files UNION SELECT stored_name FROM held_files")) {
    named.insert(textOf(row[0]));
  }
  std::error_code failed;
  for (const auto& entry : fs::directory_iterator(folder, failed)) {
    if (!named.contains(entry.path().filename().string())) fs::remove(entry.path(), failed);
  }
}

// Files stored before their rows kept their size are measured once, so that they count toward
// what their participant stores.
void measureFiles(Database& database, const fs::path& folder) {
  const auto unmeasured = database.query("SELECT id, stored_name FROM files WHERE bytes IS NULL");
  if (unmeasured.empty()) return;
  Transaction transaction(database);
  for (const Row& row : unmeasured) {
    std::error_code failed;
    const auto size = fs::file_size(folder / textOf(row[1]), failed);
    database.run("UPDATE files SET bytes = ?1 WHERE id = ?2", {failed ? std::int64_t{0} : static_cast<std::int64_t>(size), row[0]});
  }
  transaction.commit();
}

}  // namespace

StudyState::StudyState(ServerSettings settings, std::function<void(const std::string&)> console)
    : settings_(std::move(settings)),
      console_(std::move(console)),
      filesDir_(prepared(prepared(settings_.dataDir) / "files")),
      outboxDir_(prepared(settings_.dataDir / "outbox")),
      database_(ownerOnlyFile(settings_.dataDir / "study.sqlite3"),
                [this](const std::string& line) { announce(line); }) {
  seedDemoStudy(database_);
  removeUnnamedFiles(database_, filesDir_);
  measureFiles(database_, filesDir_);
}

namespace {

std::atomic<std::int64_t> clockShift = 0;

}  // namespace

std::int64_t StudyState::now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
             .count() +
         clockShift.load();
}

void StudyState::moveClockOn(std::int64_t seconds) { clockShift += seconds; }

void StudyState::resetClock() { clockShift = 0; }

namespace {

// A terminal acts on a control, C0 or C1, a format character is unseen or reorders what follows it
// on the line (a bidirectional control, a zero-width space or joiner, a byte order mark, an
// annotation mark), other characters are ignored by default and draw nothing (a variation
// selector, a Hangul filler), a log viewer may end a line at a line or paragraph separator, and a
// character of private use, a noncharacter or one Unicode has not assigned draws as whatever a
// font makes of it, or as nothing: each is shown as its number, so that what a caller sent is read
// as it is.
bool isShownAsNumber(char32_t point) {
  const auto character = static_cast<UChar32>(point);
  switch (u_charType(character)) {
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
    case U_PRIVATE_USE_CHAR:
    case U_UNASSIGNED:
      return true;
    default:
      return u_hasBinaryProperty(character, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) != 0 ||
             u_hasBinaryProperty(character, UCHAR_NONCHARACTER_CODE_POINT) != 0;
  }
}

}  // namespace

void StudyState::announce(const std::string& line) const {
  std::string shown;
  shown.reserve(line.size());
  for (std::size_t i = 0; i < line.size();) {
    const auto decoded = codePointAt(line, i);
    char escaped[16];
    if (!decoded || (decoded->first < 0x80 && isShownAsNumber(decoded->first))) {
      std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(line[i]));
      shown += escaped;
      ++i;
    } else if (isShownAsNumber(decoded->first)) {
      // Its digits in braces, however many: "\u{E0001}" is never read as "\u{E000}" and "1".
      std::snprintf(escaped, sizeof escaped, "\\u{%X}", static_cast<unsigned>(decoded->first));
      shown += escaped;
      i += decoded->second;
    } else {
      shown.append(line, i, decoded->second);
      i += decoded->second;
    }
  }
  std::lock_guard guard(consoleLock_);
  console_(shown);
}

std::string StudyState::writeFile(std::int64_t userId, const std::string& kind, const std::string& bytes,
                                  const std::string& extension) const {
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
  // Whole on disk under its name, or not there at all.
  const auto partial = filesDir_ / (name + ".partial");
  try {
    writeDurably(partial, bytes);
    fs::rename(partial, filesDir_ / name);
  } catch (...) {
    std::error_code ignored;
    fs::remove(partial, ignored);
    throw;
  }
  stopHereWhenAsked("file-written");
  return name;
}

void StudyState::removeFile(const std::string& storedName) const noexcept {
  if (!isStoredName(storedName)) return;
  std::error_code ignored;
  fs::remove(filesDir_ / storedName, ignored);
}

void StudyState::nameFile(std::int64_t userId, const std::string& kind, const std::string& storedName,
                          std::int64_t bytes, const std::string& description) {
  database_.run(
      "INSERT INTO files (user_id, kind, stored_name, description, created_at, bytes) VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
      {userId, kind, storedName, description, now(), bytes});
  stopHereWhenAsked("file-named");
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
  const auto kept =
      database_.query("SELECT COALESCE(bytes, 0) FROM files WHERE user_id = ?1 AND stored_name = ?2", {userId, storedName});
  if (kept.empty()) return;
  database_.run("DELETE FROM files WHERE user_id = ?1 AND stored_name = ?2", {userId, storedName});
  if (holding_) {
    heldFiles_.push_back({storedName, integerOf(kept[0][0])});
  } else {
    unsettledFiles_.push_back(storedName);
  }
}

std::vector<StudyState::HeldFile> StudyState::takeHeldFiles() {
  holding_ = false;
  std::vector<HeldFile> held;
  held.swap(heldFiles_);
  return held;
}

void StudyState::settleFiles(const std::vector<std::string>& written) noexcept {
  std::vector<std::string> names;
  names.swap(unsettledFiles_);
  names.insert(names.end(), written.begin(), written.end());
  for (const std::string& name : names) {
    if (!isStoredName(name)) continue;
    // A file whose row cannot be looked up stays: a stray file is served to nobody, and the next
    // start removes it.
    bool named = true;
    try {
      named = !database_.query("SELECT 1 FROM files WHERE stored_name = ?1 UNION ALL SELECT 1 FROM held_files WHERE "
                               "stored_name = ?1", {name}).empty();
    } catch (const std::exception&) {
    }
    if (!named) removeFile(name);
  }
}

void stopHereWhenAsked(const char* point) {
  static const char* const asked = std::getenv("VELM_STUDY_SERVER_STOP_AT");
  if (asked && std::strcmp(asked, point) == 0) std::raise(SIGKILL);
}

}  // namespace study_server
