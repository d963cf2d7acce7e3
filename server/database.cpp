#include "server/database.h"

#include <memory>

#include "server/migrations.h"

namespace study_server {
namespace {

struct StatementCloser {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementCloser>;

void check(sqlite3* handle, int status, std::string_view what) {
  if ((status & 0xff) == SQLITE_FULL) throw DiskFull(std::string(what) + ": " + sqlite3_errmsg(handle));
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

}  // namespace

Database::Database(const std::filesystem::path& file) {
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
  script("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
  migrate();
}

Database::~Database() { sqlite3_close(handle_); }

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
    if ((status & 0xff) == SQLITE_FULL) throw DiskFull("script: " + reason);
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
