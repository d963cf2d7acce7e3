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
// Wrong passwords: ten an hour at one account, and thirty an hour from one address whatever the
// accounts they name (an address may be a clinic's or a household's, several participants
// behind it). Only a verification or a new password starts the account's count afresh, so a
// guesser gains nothing by signing in to an account of their own; an address's count ends only
// with its window.
inline constexpr AccountBound wrongPasswords{"wrongPassword", 10, 60 * 60};
inline constexpr AccountBound wrongPasswordsFromAddress{"wrongPassword", 30, 60 * 60};

// The counts of every account and caller's address, kept in the database so a restart forgets
// none.
class AccountBounds {
 public:
  explicit AccountBounds(Database& database) : database_(database) {}

  // Seconds until `bound` allows the account another; 0 when it allows one now.
  std::int64_t wait(std::int64_t userId, const AccountBound& bound);
  void count(std::int64_t userId, const AccountBound& bound);
  void clear(std::int64_t userId, const AccountBound& bound);

  // Why a sign-in waits, in words the sign-in screen shows as they are: past the bound on wrong
  // passwords at the account (when the address names one) or from the caller's address. The
  // right password waits too.
  std::optional<std::string> whySignInWaits(std::optional<std::int64_t> userId, const std::string& address);
  // A wrong password, or an address with no account: counted against the account, if any, and
  // the caller's address.
  void countWrongPassword(std::optional<std::int64_t> userId, const std::string& address);

  // Why the account's verification waits, in the words the code screen shows: no code is sent
  // past either bound, and no code is taken past the bound on wrong ones.
  std::optional<std::string> whyCodesWait(std::int64_t userId);
  std::optional<std::string> whyEntryWaits(std::int64_t userId);
  // A verification, or a new password, starts the account's counts of codes and of wrong
  // passwords afresh.
  void clearVerification(std::int64_t userId);

 private:
  // Whose counts: an account's row or an address's.
  struct Holder {
    const char* table;
    const char* column;
    Value key;
  };
  std::int64_t wait(const Holder& holder, const AccountBound& bound);
  void count(const Holder& holder, const AccountBound& bound);
  Database& database_;
};

// A wait as the participant reads it: "24 hours", "1 hour", "12 minutes".
std::string waitText(std::int64_t seconds);

}  // namespace study_server
