#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "server/connection_guard.h"
#include "server/database.h"
#include "server/pictures.h"

namespace study_server {

struct ServerSettings {
  std::string host = "127.0.0.1";
  int port = 8750;  // 0 picks a free port
  std::filesystem::path dataDir = ".";
  // The verification code every participant gets, in place of a random one.
  std::optional<std::string> demoCode;
  // How long after screening (with its photographs) the study team approves.
  int approvalDelaySeconds = 10;
  // A session unused this long ends; the participant signs in again.
  std::int64_t sessionIdleSeconds = 30 * 24 * 60 * 60;
  // The image-quality service's account, as the app is given it; without one it rates nothing.
  struct ServiceAccount {
    std::string user;
    std::string secret;
  };
  std::optional<ServiceAccount> qualityAccount;
  ConnectionLimits connectionLimits;
  // Proxies in front of the server whose X-Forwarded-For names the caller (caller_address.h).
  std::vector<std::string> trustedProxies;
  // What one participant may store, records and files together; their photographs take most of it.
  std::int64_t participantStorageBytes = std::int64_t{1} << 30;
  // The time zone whose midnights split the study's days, such as the day a flare voice note is
  // filed under; empty: the machine's.
  std::string zone;
};

// What every handler works on: the database, the folder of stored files, the settings and the
// console. Handlers run one at a time under `lock`, so SQLite sees one writer.
class StudyState {
 public:
  StudyState(ServerSettings settings, std::function<void(const std::string&)> console);

  Database& database() { return database_; }
  const ServerSettings& settings() const { return settings_; }
  std::mutex& lock() { return lock_; }
  // The turns of every check that decodes a picture; taken outside the lock.
  DecodingTurns& pictureTurns() { return pictureTurns_; }

  // Seconds since 1970, the server's clock for every stored time.
  static std::int64_t now();
  // Moves the clock of every server in this process on by that many seconds, or back to the
  // system's time: tests of waits that last hours.
  static void moveClockOn(std::int64_t seconds);
  static void resetClock();
  // Prints a line on the server's console (verification codes, start-up, each call). Every
  // connection's thread announces, inside the shared lock and outside it, so the console hears
  // one line at a time. What a caller sent (a decoded path, an address) may hold control
  // characters: each is shown as \xHH, so a line stays one line and a terminal takes no command.
  void announce(const std::string& line) const;

  // Writes a picture or recording whole to a file of a fresh name and answers that name. Outside
  // the lock: no row names it yet, so nothing serves it, and a start finds it without a row and
  // removes it if the server stops before `nameFile`.
  std::string writeFile(std::int64_t userId, const std::string& kind, const std::string& bytes,
                        const std::string& extension) const;
  // Removes a file `writeFile` wrote that no call will name.
  void removeFile(const std::string& storedName) const noexcept;
  // Gives the participant the file `writeFile` wrote: its row, in the call's transaction.
  void nameFile(std::int64_t userId, const std::string& kind, const std::string& storedName, std::int64_t bytes,
                const std::string& description = "");
  // Where the stored file of that name is, when the name is one the server gives.
  std::optional<std::filesystem::path> storedFile(const std::string& storedName) const;
  // Forgets the participant's stored file of that name (a retake, a replaced picture): its row
  // goes now, in the call's transaction, and its bytes once the call has ended with the row gone.
  void discardFile(std::int64_t userId, const std::string& storedName);
  // While a keyed call runs, the files it discards keep their bytes on disk, since a repeat of
  // the call may undo it and bring their rows back (idempotency.h): `holdDiscardedFiles` starts
  // that, `takeHeldFiles` ends it and answers them.
  struct HeldFile {
    std::string storedName;
    std::int64_t bytes = 0;
  };
  void holdDiscardedFiles() { holding_ = true; }
  std::vector<HeldFile> takeHeldFiles();
  // A file that may have lost its row (a kept repeat's undo, a key let go) is settled with the
  // call's own.
  void settleLater(const std::string& storedName) { unsettledFiles_.push_back(storedName); }
  // Ends the call's file changes: every file it wrote (`written`) or discarded that no row names
  // (a discarded one, or a new one whose row was rolled back or never made) leaves the disk. The
  // dispatcher runs it after every call that shares state, whatever the call's outcome.
  void settleFiles(const std::vector<std::string>& written) noexcept;

  // Hands a mail to the outbox folder ("outbox" in the data folder), one file a mail, in place
  // of sending it: a demo server mails nobody. Answers the file's name.
  std::string deliverMail(const std::string& to, const std::string& subject, const std::string& text);

  // Where the server answers ("http://127.0.0.1:8750"), once it listens: the start of the
  // addresses it hands out for recordings and documents.
  const std::string& address() const { return address_; }
  void setAddress(std::string address) { address_ = std::move(address); }

  // Counts a try against a bound on guessing (a wrong password, a wrong code) so that it stands
  // even when the call that made it is rolled back whole, as a refused correction is: else one
  // key sent again and again with other words would try guesses that never count.
  void countAgainstGuessing(std::function<void(Database&)> count) {
    count(database_);
    guessCounts_.push_back(std::move(count));
  }
  // The tries the call under way counted, handed over to be counted again after its rollback.
  std::vector<std::function<void(Database&)>> takeGuessCounts() { return std::exchange(guessCounts_, {}); }

 private:
  ServerSettings settings_;
  std::function<void(const std::string&)> console_;
  mutable std::mutex consoleLock_;
  std::filesystem::path filesDir_;
  std::filesystem::path outboxDir_;
  Database database_;
  std::mutex lock_;
  DecodingTurns pictureTurns_;
  std::string address_;
  // The files the call under way stored or discarded; guarded by `lock_` like the database.
  std::vector<std::string> unsettledFiles_;
  bool holding_ = false;
  std::vector<HeldFile> heldFiles_;
  // Guarded by `lock_` like the database.
  std::vector<std::function<void(Database&)>> guessCounts_;
};

// Ends the process at once, as a kill would, when VELM_STUDY_SERVER_STOP_AT names `point`: the
// crash tests stop the server between a file and its row ("file-written": the file is on disk,
// no row names it; "file-named": its row is written, the call's transaction not yet committed).
void stopHereWhenAsked(const char* point);

}  // namespace study_server
