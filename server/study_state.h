#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "server/connection_guard.h"
#include "server/database.h"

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
};

// What every handler works on: the database, the folder of stored files, the settings and the
// console. Handlers run one at a time under `lock`, so SQLite sees one writer.
class StudyState {
 public:
  StudyState(ServerSettings settings, std::function<void(const std::string&)> console);

  Database& database() { return database_; }
  const ServerSettings& settings() const { return settings_; }
  std::mutex& lock() { return lock_; }

  // Seconds since 1970, the server's clock for every stored time.
  static std::int64_t now();
  // Prints a line on the server's console (verification codes, start-up).
  void announce(const std::string& line) const { console_(line); }

  // Stores a picture or recording under a fresh name and answers that name.
  std::string storeFile(std::int64_t userId, const std::string& kind, const std::string& bytes,
                        const std::string& extension, const std::string& description);
  // Where the stored file of that name is, when the name is one the server gives.
  std::optional<std::filesystem::path> storedFile(const std::string& storedName) const;

  // Where the server answers ("http://127.0.0.1:8750"), once it listens: the start of the
  // addresses it hands out for recordings and documents.
  const std::string& address() const { return address_; }
  void setAddress(std::string address) { address_ = std::move(address); }

 private:
  ServerSettings settings_;
  std::function<void(const std::string&)> console_;
  std::filesystem::path filesDir_;
  Database database_;
  std::mutex lock_;
  std::string address_;
};

}  // namespace study_server
