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

// A bound whose wait starts short and doubles each time the holder reaches it again, up to the
// longest; a day with nothing counted forgets the holder's past.
struct GrowingBound {
  const char* what;
  std::int64_t most;
  std::int64_t firstWait;
  std::int64_t longestWait;
};

// Wrong passwords: ten at one account from one address, and thirty from one address whatever
// the accounts they name (a clinic's or a household's address has several participants behind
// it), make that address wait a minute, then two, four... up to a quarter of an hour. Ten at an
// account from anywhere make it wait as long, but only for addresses its owner has never entered
// a code from: a stranger's tries never keep the owner out at home, and a guess spread over many
// addresses gets ten tries a quarter of an hour at most.
inline constexpr GrowingBound wrongPasswordsFromAddressAtAccount{"wrongPassword", 10, 60, 15 * 60};
inline constexpr GrowingBound wrongPasswordsFromAddress{"wrongPassword", 30, 60, 15 * 60};
inline constexpr GrowingBound wrongPasswordsAtAccount{"wrongPassword", 10, 60, 15 * 60};
// Reset mails: three an hour to an account asked from one address, and ten in all asked from
// addresses its owner has never entered a code from, so that no stranger uses up the owner's.
inline constexpr GrowingBound resetMailsFromAddress{"resetMail", 3, 60 * 60, 60 * 60};
inline constexpr GrowingBound resetMailsAtAccount{"resetMail", 10, 60 * 60, 24 * 60 * 60};

// The counts of every account and caller's address, kept in the database so a restart forgets
// none.
class AccountBounds {
 public:
  explicit AccountBounds(Database& database) : database_(database) {}

  // Seconds until `bound` allows the account another; 0 when it allows one now.
  std::int64_t wait(std::int64_t userId, const AccountBound& bound);
  void count(std::int64_t userId, const AccountBound& bound);
  void clear(std::int64_t userId, const AccountBound& bound);

  // Why a sign-in waits, in words the sign-in screen shows as they are: past a bound on wrong
  // passwords from the caller's address, at the account from it, or at the account when the
  // address is not its owner's. The right password waits too.
  std::optional<std::string> whySignInWaits(std::optional<std::int64_t> userId, const std::string& address);
  // A wrong password, or an address with no account: counted against the caller's address and,
  // if any, the account and the account from that address.
  void countWrongPassword(std::optional<std::int64_t> userId, const std::string& address);
  // Seconds until the account may be mailed another reset link asked from `address`; counts
  // the mail when it may go now (0).
  std::int64_t takeResetMail(std::int64_t userId, const std::string& address);
  // The owner entered a code from `address`: it is theirs from now on.
  void knowAddress(std::int64_t userId, const std::string& address);

  // Why the account's verification waits, in the words the code screen shows: no code is sent
  // past either bound, and no code is taken past the bound on wrong ones.
  std::optional<std::string> whyCodesWait(std::int64_t userId);
  std::optional<std::string> whyEntryWaits(std::int64_t userId);
  // A verification, or a new password, starts the account's counts of codes and of wrong
  // passwords afresh, from every address.
  void clearVerification(std::int64_t userId);

 private:
  std::int64_t wait(const std::string& holder, const GrowingBound& bound);
  void count(const std::string& holder, const GrowingBound& bound);
  bool isKnown(std::int64_t userId, const std::string& address);
  Database& database_;
};

// A wait as the participant reads it: "24 hours", "1 hour", "12 minutes", "1 minute".
std::string waitText(std::int64_t seconds);

}  // namespace study_server
