#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "server/database.h"

namespace study_server {

// How many times something may happen to one account within a window before the account waits
// for the window's end. The window starts with the first time counted.
struct AccountBound {
  const char* what;
  std::int64_t most;
  std::int64_t windowSeconds;
};

// Codes are four digits: with at most ten wrong ones a day, guessing one takes years, whatever
// the resends. A verification clears both counts, so the account's owner never meets them.
inline constexpr AccountBound codesSent{"codeSent", 5, 24 * 60 * 60};
inline constexpr AccountBound wrongCodes{"wrongCode", 10, 24 * 60 * 60};
inline constexpr AccountBound resetMails{"resetMail", 3, 60 * 60};

// The counts of every account, kept in the database so a restart forgets none.
class AccountBounds {
 public:
  explicit AccountBounds(Database& database) : database_(database) {}

  // Seconds until `bound` allows the account another; 0 when it allows one now.
  std::int64_t wait(std::int64_t userId, const AccountBound& bound);
  void count(std::int64_t userId, const AccountBound& bound);
  void clear(std::int64_t userId, const AccountBound& bound);

  // Why the account's verification waits, in the words the code screen shows: no code is sent
  // past either bound, and no code is taken past the bound on wrong ones.
  std::optional<std::string> whyCodesWait(std::int64_t userId);
  std::optional<std::string> whyEntryWaits(std::int64_t userId);
  // A verification, or a new password, starts the account's counts of codes afresh.
  void clearVerification(std::int64_t userId);

 private:
  Database& database_;
};

// A wait as the participant reads it: "24 hours", "1 hour", "12 minutes".
std::string waitText(std::int64_t seconds);

}  // namespace study_server
