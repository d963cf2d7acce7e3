#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace study_server {

// A failed SQLite call, with SQLite's own message.
class DatabaseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The disk (or the process's share of it, a quota or a file-size limit) has no room for what a
// call would store.
class DiskFull : public DatabaseError {
 public:
  using DatabaseError::DatabaseError;
};

// A value bound to or read from a statement's column.
using Value = std::variant<std::nullptr_t, std::int64_t, double, std::string>;
using Row = std::vector<Value>;

// One SQLite file in WAL mode, brought up to the newest schema when opened. Every call runs on
// the caller's thread; the server serialises them (one connection, one lock).
//
// After an upgrade the file is written anew (VACUUM), so that no free page keeps what an earlier
// server freed before it overwrote what it deleted. Where the disk (or the process's share of it)
// has no room for that, the upgrade stands: the opening goes on, tells `report` so, and a later
// opening tries again, as a note beside the file (`<file>-vacuum-owed`) keeps in mind.
class Database {
 public:
  explicit Database(const std::filesystem::path& file, std::function<void(const std::string&)> report = nullptr);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // The rows a statement answers, its parameters bound in order (?1, ?2...).
  std::vector<Row> query(std::string_view sql, const std::vector<Value>& parameters = {});
  // Runs a statement and answers the rowid it inserted.
  std::int64_t run(std::string_view sql, const std::vector<Value>& parameters = {});
  // Several statements without parameters (the migrations).
  void script(std::string_view sql);

  // Rolls back the open transaction, if SQLite has not already; never throws.
  void rollBack() noexcept;
  // Whether a transaction is open on the connection.
  bool inTransaction() const noexcept;

  // The schema version the file is at, as `PRAGMA user_version` keeps it.
  int schemaVersion();

  // Notes every row the statements change from `startRecording` to `stopRecording`, in every
  // table but `ignoredTables`, and answers them as SQLite's changeset; one recording at a time.
  void startRecording(std::vector<std::string> ignoredTables);
  std::string stopRecording();
  // Whether what the statements change is noted in the recording under way, if any: housekeeping
  // a call does on its way (rows whose time is up) is no part of what it changed.
  void noteChanges(bool noted);
  // Why a recorded changeset could not be undone: a row it names has changed since (in a column
  // the database does not keep by itself), or a row it would take away is named by a row made
  // since (a code, a count, a session of the account it made).
  enum class UndoRefusal { changedSince, namedSince };
  // Undoes a recorded changeset in the open transaction; answers the refusal, with nothing
  // undone, when it cannot be carried out.
  std::optional<UndoRefusal> undo(const std::string& changes);

 private:
  void migrate();
  // Writes the file anew where an upgrade owes it (`upgraded`, or a note an earlier opening left);
  // where it cannot, tells why and leaves the note for the next opening.
  void writeAnewIfOwed(bool upgraded);
  std::filesystem::path owedNote_;
  std::function<void(const std::string&)> report_;
  sqlite3* handle_ = nullptr;
  sqlite3_session* recording_ = nullptr;
  std::vector<std::string> ignoredTables_;
};

// One row's change in a changeset: its table, and its columns before and after in the table's
// order (an inserted row has no `before`, a deleted one no `after`; a column an update left
// alone is null in both).
struct Change {
  enum class Kind { inserted, updated, deleted };
  std::string table;
  Kind kind;
  Row before;
  Row after;
};
std::vector<Change> changesIn(const std::string& changes);

// Reading columns with a fallback for NULL or a different type.
std::int64_t integerOf(const Value& value, std::int64_t fallback = 0);
std::string textOf(const Value& value, std::string fallback = "");
std::optional<std::int64_t> optionalIntegerOf(const Value& value);

// While it lives, what the statements change is left out of the recording under way, so that an
// undo of the call never brings it back.
class Unrecorded {
 public:
  explicit Unrecorded(Database& database) : database_(database) { database_.noteChanges(false); }
  ~Unrecorded() { database_.noteChanges(true); }
  Unrecorded(const Unrecorded&) = delete;
  Unrecorded& operator=(const Unrecorded&) = delete;

 private:
  Database& database_;
};

// Runs its statements as one transaction: committed when `commit` is called, rolled back when
// it is left without. Within another, it is a part of that one, undone alone when left without.
class Transaction {
 public:
  explicit Transaction(Database& database);
  ~Transaction();
  void commit();

 private:
  Database& database_;
  const bool nested_;
  bool done_ = false;
};

}  // namespace study_server
