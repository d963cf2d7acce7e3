#include "server/database.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <memory>

#include "server/migrations.h"
#include "server/passwords.h"

namespace study_server {
namespace {

struct StatementCloser {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementCloser>;

bool isLackOfRoom(int cause) { return cause == EFBIG || cause == ENOSPC || cause == EDQUOT; }

// Whether a failure is the disk's lack of room. SQLite says so itself for a full disk; a write
// past the process's file-size limit or quota is an I/O error, whose cause the file it failed
// on keeps (the database's or its log's: the connection's own record of it may have moved on).
bool isNoRoom(sqlite3* handle, int status) {
  if ((status & 0xff) == SQLITE_FULL) return true;
  if ((status & 0xff) != SQLITE_IOERR) return false;
  int cause = 0;
  if (sqlite3_file_control(handle, "main", SQLITE_FCNTL_LAST_ERRNO, &cause) == SQLITE_OK && isLackOfRoom(cause)) {
    return true;
  }
  sqlite3_file* log = nullptr;
  if (sqlite3_file_control(handle, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) != SQLITE_OK || !log || !log->pMethods) {
    return false;
  }
  cause = 0;
  return log->pMethods->xFileControl(log, SQLITE_FCNTL_LAST_ERRNO, &cause) == SQLITE_OK && isLackOfRoom(cause);
}

void check(sqlite3* handle, int status, std::string_view what) {
  if (isNoRoom(handle, status)) throw DiskFull(std::string(what) + ": " + sqlite3_errmsg(handle));
  if (status != SQLITE_OK && status != SQLITE_ROW && status != SQLITE_DONE) {
    throw DatabaseError(std::string(what) + ": " + sqlite3_errmsg(handle));
  }
}

Statement prepare(sqlite3* handle, std::string_view sql, const std::vector<Value>& parameters) {
  sqlite3_stmt* raw = nullptr;
  check(handle, sqlite3_prepare_v2(handle, sql.data(), static_cast<int>(sql.size()), &raw, nullptr), "prepare");
  Statement statement(raw);
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    const int index = static_cast<int>(i) + 1;
    const Value& value = parameters[i];
    int status = SQLITE_OK;
    if (std::holds_alternative<std::nullptr_t>(value)) {
      status = sqlite3_bind_null(raw, index);
    } else if (const auto* integer = std::get_if<std::int64_t>(&value)) {
      status = sqlite3_bind_int64(raw, index, *integer);
    } else if (const auto* real = std::get_if<double>(&value)) {
      status = sqlite3_bind_double(raw, index, *real);
    } else {
      const auto& text = std::get<std::string>(value);
      status = sqlite3_bind_text(raw, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    check(handle, status, "bind");
  }
  return statement;
}

Value column(sqlite3_stmt* statement, int index) {
  switch (sqlite3_column_type(statement, index)) {
    case SQLITE_INTEGER:
      return static_cast<std::int64_t>(sqlite3_column_int64(statement, index));
    case SQLITE_FLOAT:
      return sqlite3_column_double(statement, index);
    case SQLITE_NULL:
      return nullptr;
    default: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
      return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, index)));
    }
  }
}

Value valueOf(sqlite3_value* value) {
  if (!value) return nullptr;
  switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
      return static_cast<std::int64_t>(sqlite3_value_int64(value));
    case SQLITE_FLOAT:
      return sqlite3_value_double(value);
    case SQLITE_NULL:
      return nullptr;
    default: {
      const auto* bytes = static_cast<const char*>(sqlite3_value_blob(value));
      return std::string(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_value_bytes(value)));
    }
  }
}

// The columns the database keeps by itself, which another call may have moved since a change
// was made without touching what the change made: a participant's record bytes (kept by
// triggers, which undoing fires again) and a session's last use.
struct KeptColumns {
  int recordBytes = -1;  // of users
  int lastUsed = -1;     // of sessions
};

// An undo meets a row other than the one its change left: it goes ahead where the two differ
// only in columns the database keeps by itself, and is abandoned otherwise.
int onUndoConflict(void* context, int conflict, sqlite3_changeset_iter* iterator) {
  if (conflict != SQLITE_CHANGESET_DATA) return SQLITE_CHANGESET_ABORT;
  const auto& kept = *static_cast<const KeptColumns*>(context);
  const char* table = nullptr;
  int columns = 0;
  int operation = 0;
  sqlite3changeset_op(iterator, &table, &columns, &operation, nullptr);
  const int allowed = std::string_view(table) == "users" ? kept.recordBytes
                      : std::string_view(table) == "sessions" ? kept.lastUsed
                                                              : -1;
  for (int i = 0; i < columns; ++i) {
    sqlite3_value* expected = nullptr;
    sqlite3_value* found = nullptr;
    if (sqlite3changeset_old(iterator, i, &expected) != SQLITE_OK || !expected) continue;
    if (sqlite3changeset_conflict(iterator, i, &found) != SQLITE_OK) return SQLITE_CHANGESET_ABORT;
    if (i != allowed && valueOf(expected) != valueOf(found)) return SQLITE_CHANGESET_ABORT;
  }
  return SQLITE_CHANGESET_REPLACE;
}

// The digest the server keeps a token or a key by (passwords.h), for the migrations that carry
// those kept in the clear before.
void sha256Hex(sqlite3_context* context, int, sqlite3_value** values) {
  if (sqlite3_value_type(values[0]) == SQLITE_NULL) return sqlite3_result_null(context);
  const auto* bytes = static_cast<const char*>(sqlite3_value_blob(values[0]));
  const std::string digest = tokenDigest(std::string(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_value_bytes(values[0]))));
  sqlite3_result_text(context, digest.data(), static_cast<int>(digest.size()), SQLITE_TRANSIENT);
}

struct ChangesetIterator {
  void operator()(sqlite3_changeset_iter* iterator) const { sqlite3changeset_finalize(iterator); }
};

}  // namespace

Database::Database(const std::filesystem::path& file, std::function<void(const std::string&)> report)
    : owedNote_(file.string() + "-vacuum-owed"), report_(std::move(report)) {
  const int status = sqlite3_open_v2(file.c_str(), &handle_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (status != SQLITE_OK) {
    const std::string message = handle_ ? sqlite3_errmsg(handle_) : "out of memory";
    sqlite3_close(handle_);
    throw DatabaseError("open " + file.string() + ": " + message);
  }
  sqlite3_busy_timeout(handle_, 5000);
  // WAL: a commit is one append to the log, and a process killed mid-write leaves every
  // committed transaction readable. NORMAL syncs at checkpoints, which a killed process cannot
  // undo (only a power cut could).
  // secure_delete: what a change removes (a token, a code, a key) is overwritten, not left in a
  // free page or a page's free space for a copy of the folder to find.
  script("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON; PRAGMA secure_delete=ON;");
  check(handle_,
        sqlite3_create_function(handle_, "sha256_hex", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, sha256Hex, nullptr,
                                nullptr),
        "add sha256_hex");
  migrate();
}

Database::~Database() {
  if (recording_) sqlite3session_delete(recording_);
  sqlite3_close(handle_);
}

void Database::startRecording(std::vector<std::string> ignoredTables) {
  if (recording_) throw DatabaseError("a recording of changes is already under way");
  check(handle_, sqlite3session_create(handle_, "main", &recording_), "record changes");
  ignoredTables_ = std::move(ignoredTables);
  sqlite3session_table_filter(
      recording_,
      [](void* context, const char* table) -> int {
        const auto& ignored = *static_cast<const std::vector<std::string>*>(context);
        return std::find(ignored.begin(), ignored.end(), table) == ignored.end();
      },
      &ignoredTables_);
  check(handle_, sqlite3session_attach(recording_, nullptr), "record changes");
}

std::string Database::stopRecording() {
  if (!recording_) return {};
  int size = 0;
  void* bytes = nullptr;
  const int status = sqlite3session_changeset(recording_, &size, &bytes);
  sqlite3session_delete(recording_);
  recording_ = nullptr;
  std::string changes;
  if (status == SQLITE_OK && bytes) changes.assign(static_cast<const char*>(bytes), static_cast<std::size_t>(size));
  sqlite3_free(bytes);
  check(handle_, status, "read recorded changes");
  return changes;
}

void Database::noteChanges(bool noted) {
  if (recording_) sqlite3session_enable(recording_, noted ? 1 : 0);
}

std::optional<Database::UndoRefusal> Database::undo(const std::string& changes) {
  if (changes.empty()) return std::nullopt;
  int size = 0;
  void* inverse = nullptr;
  check(handle_, sqlite3changeset_invert(static_cast<int>(changes.size()), const_cast<char*>(changes.data()), &size, &inverse),
        "invert changes");
  KeptColumns kept;
  const auto columnOf = [this](const char* table, const char* name) {
    const auto columns = query(std::string("PRAGMA table_info(") + table + ")");
    for (const Row& column : columns) {
      if (textOf(column[1]) == name) return static_cast<int>(integerOf(column[0]));
    }
    return -1;
  };
  kept.recordBytes = columnOf("users", "record_bytes");
  kept.lastUsed = columnOf("sessions", "last_used_at");
  const int status = sqlite3changeset_apply(handle_, size, inverse, nullptr, onUndoConflict, &kept);
  sqlite3_free(inverse);
  // Either way SQLite has rolled back what it applied. A row still named by another is found
  // once the whole changeset is applied, as a foreign key's constraint.
  if (status == SQLITE_ABORT) return UndoRefusal::changedSince;
  if ((status & 0xff) == SQLITE_CONSTRAINT) return UndoRefusal::namedSince;
  check(handle_, status, "undo changes");
  return std::nullopt;
}

std::vector<Change> changesIn(const std::string& changes) {
  std::vector<Change> found;
  if (changes.empty()) return found;
  sqlite3_changeset_iter* raw = nullptr;
  if (sqlite3changeset_start(&raw, static_cast<int>(changes.size()), const_cast<char*>(changes.data())) != SQLITE_OK) {
    throw DatabaseError("unreadable changes");
  }
  std::unique_ptr<sqlite3_changeset_iter, ChangesetIterator> iterator(raw);
  while (sqlite3changeset_next(raw) == SQLITE_ROW) {
    const char* table = nullptr;
    int columns = 0;
    int operation = 0;
    sqlite3changeset_op(raw, &table, &columns, &operation, nullptr);
    Change change{table, operation == SQLITE_INSERT   ? Change::Kind::inserted
                         : operation == SQLITE_DELETE ? Change::Kind::deleted
                                                      : Change::Kind::updated,
                  {}, {}};
    for (int i = 0; i < columns; ++i) {
      sqlite3_value* value = nullptr;
      if (operation != SQLITE_INSERT) {
        value = nullptr;
        sqlite3changeset_old(raw, i, &value);
        change.before.push_back(valueOf(value));
      }
      if (operation != SQLITE_DELETE) {
        value = nullptr;
        sqlite3changeset_new(raw, i, &value);
        change.after.push_back(valueOf(value));
      }
    }
    found.push_back(std::move(change));
  }
  return found;
}

std::vector<Row> Database::query(std::string_view sql, const std::vector<Value>& parameters) {
  Statement statement = prepare(handle_, sql, parameters);
  std::vector<Row> rows;
  const int columns = sqlite3_column_count(statement.get());
  for (;;) {
    const int status = sqlite3_step(statement.get());
    check(handle_, status, "step");
    if (status == SQLITE_DONE) break;
    Row row;
    row.reserve(static_cast<std::size_t>(columns));
    for (int i = 0; i < columns; ++i) row.push_back(column(statement.get(), i));
    rows.push_back(std::move(row));
  }
  return rows;
}

std::int64_t Database::run(std::string_view sql, const std::vector<Value>& parameters) {
  Statement statement = prepare(handle_, sql, parameters);
  int status;
  while ((status = sqlite3_step(statement.get())) == SQLITE_ROW) {
  }
  check(handle_, status, "step");
  return sqlite3_last_insert_rowid(handle_);
}

void Database::script(std::string_view sql) {
  char* message = nullptr;
  const std::string text(sql);
  if (const int status = sqlite3_exec(handle_, text.c_str(), nullptr, nullptr, &message); status != SQLITE_OK) {
    const std::string reason = message ? message : "unknown";
    sqlite3_free(message);
    if (isNoRoom(handle_, status)) throw DiskFull("script: " + reason);
    throw DatabaseError("script: " + reason);
  }
}

void Database::rollBack() noexcept {
  if (sqlite3_get_autocommit(handle_) == 0) sqlite3_exec(handle_, "ROLLBACK;", nullptr, nullptr, nullptr);
}

bool Database::inTransaction() const noexcept { return sqlite3_get_autocommit(handle_) == 0; }

int Database::schemaVersion() { return static_cast<int>(integerOf(query("PRAGMA user_version").at(0).at(0))); }

void Database::migrate() {
  // Each migration and its version number commit together, so a crash between two leaves the
  // file at the last whole one.
  const int current = schemaVersion();
  // A new file holds nothing an earlier server kept, so only an upgrade owes a rewrite. The note
  // comes first: a crash after the migrations leaves it for the next opening.
  const bool upgrading = current > 0 && static_cast<std::size_t>(current) < migrations().size();
  if (upgrading && !std::ofstream(owedNote_, std::ios::app)) {
    if (report_) report_("Could not note that the database is to be written anew after its upgrade");
  }
  for (std::size_t i = static_cast<std::size_t>(current); i < migrations().size(); ++i) {
    script("BEGIN IMMEDIATE;");
    try {
      script(migrations()[i]);
      script("PRAGMA user_version=" + std::to_string(i + 1) + "; COMMIT;");
    } catch (...) {
      rollBack();
      throw;
    }
  }
  writeAnewIfOwed(upgrading);
}

void Database::writeAnewIfOwed(bool upgraded) {
  std::error_code error;
  if (!upgraded && !std::filesystem::exists(owedNote_, error)) return;
  // An upgrade may have rewritten what an earlier server kept in the clear. The migrations' pages
  // wait in the log: emptied into the file first, they overwrite the pages as the earlier server
  // left them (secure_delete overwrote what the migrations deleted), and the log's room is given
  // back. Then the file is written anew, so no free page holds what was freed before
  // secure_delete, and the log, which then holds a copy of every page, is emptied again. Any
  // failure of these leaves the upgrade committed: it is told, and the note kept for a later try.
  try {
    script("PRAGMA wal_checkpoint(TRUNCATE); VACUUM; PRAGMA wal_checkpoint(TRUNCATE);");
  } catch (const DatabaseError& failure) {
    // Emptying the log grows the file by what the migrations added, and writing it anew takes
    // its size again, in the log and in a temporary copy: a full disk, a quota or a file-size
    // limit (whose failed write a checkpoint reports as a plain I/O error) may leave room for the
    // migrations and not for these.
    if (report_) {
      report_(std::string("The database could not be written anew after its upgrade (") + failure.what() +
              "); it goes on as upgraded, and a later start tries again");
    }
    return;
  }
  std::filesystem::remove(owedNote_, error);
  if (report_) report_("The database was written anew after its upgrade");
}

std::int64_t integerOf(const Value& value, std::int64_t fallback) {
  if (const auto* integer = std::get_if<std::int64_t>(&value)) return *integer;
  return fallback;
}

std::string textOf(const Value& value, std::string fallback) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* integer = std::get_if<std::int64_t>(&value)) return std::to_string(*integer);
  return fallback;
}

std::optional<std::int64_t> optionalIntegerOf(const Value& value) {
  if (const auto* integer = std::get_if<std::int64_t>(&value)) return *integer;
  return std::nullopt;
}

Transaction::Transaction(Database& database) : database_(database), nested_(database.inTransaction()) {
  // One inside another (a record kept within a call's transaction) is a savepoint of the outer.
  database_.script(nested_ ? "SAVEPOINT nested;" : "BEGIN IMMEDIATE;");
}

// SQLite has rolled the transaction back itself after some failures (a full disk, an I/O error),
// and a destructor may run while an exception unwinds: it rolls back only what is still open
// and never throws.
Transaction::~Transaction() {
  if (done_) return;
  if (!nested_) {
    database_.rollBack();
  } else if (database_.inTransaction()) {
    try {
      database_.script("ROLLBACK TO nested; RELEASE nested;");
    } catch (const DatabaseError&) {
      // The outer transaction's end settles it.
    }
  }
}

void Transaction::commit() {
  database_.script(nested_ ? "RELEASE nested;" : "COMMIT;");
  done_ = true;
}

}  // namespace study_server
