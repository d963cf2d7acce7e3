#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "server/database.h"

namespace study_server {

// How many times something may happen to one account, or from one address, within a window
// before it waits for the window's end. The window starts with the first time counted.
struct WindowBound {
  const char* what;
  std::int64_t most;
  std::int64_t windowSeconds;
};

// Codes are four digits: with at most ten wrong ones a day, guessing one takes years, whatever
// the resends. A verification clears both counts, so the account's owner never meets them.
inline constexpr WindowBound codesSent{"codeSent", 5, 24 * 60 * 60};
inline constexpr WindowBound wrongCodes{"wrongCode", 10, 24 * 60 * 60};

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
// account from anywhere make it wait as long, but only for addresses that are not its owner's (a
// code entered or a new password chosen there): a stranger's tries never keep the owner out at
// home or where they opened a reset link, and a guess spread over many addresses gets ten tries
// a quarter of an hour at most.
inline constexpr GrowingBound wrongPasswordsFromAddressAtAccount{"wrongPassword", 10, 60, 15 * 60};
inline constexpr GrowingBound wrongPasswordsFromAddress{"wrongPassword", 30, 60, 15 * 60};
inline constexpr GrowingBound wrongPasswordsAtAccount{"wrongPassword", 10, 60, 15 * 60};
// Reset mails: one each five minutes to an account, whoever asks. A mail's link works for an
// hour, until one of the account's links is used, and no newer mail voids it, so a request
// inside the five minutes needs none: the mail sent then still works. However many addresses a
// stranger asks from, the owner's mailbox holds a live link within five minutes of their asking,
// and gets at most twelve mails an hour.
inline constexpr WindowBound resetMails{"resetMail", 1, 5 * 60};

// Registrations: twenty an hour from one address whose accounts still wait for their code. A
// registration whose code is accepted frees its place, so a household or a clinic registers as
// many as it has participants, whoever else shares its address; a script making accounts it
// never verifies gets twenty an hour, each gone a day later. Only a registration that makes an
// account counts, a correction's included.
inline constexpr WindowBound registrationsFromAddress{"registration", 20, 60 * 60};
// How long an account waits for its first code before it goes, with everything that names it.
inline constexpr std::int64_t accountWaitsForItsCode = 24 * 60 * 60;

// A holder's row is forgotten after a day with nothing counted, and deleted at the next count.
inline constexpr std::int64_t forgetAfter = 24 * 60 * 60;
// An address the owner entered a code from, or reset the password from, is theirs for the
// session's idle life.
inline constexpr std::int64_t knownAddressLifetime = 30 * 24 * 60 * 60;

// The counts of every account and caller's address, kept in the database so a restart forgets
// none.
class AccountBounds {
 public:
  explicit AccountBounds(Database& database) : database_(database) {}

  // Seconds until `bound` allows the account another; 0 when it allows one now.
  std::int64_t wait(std::int64_t userId, const WindowBound& bound);
  void count(std::int64_t userId, const WindowBound& bound);
  void clear(std::int64_t userId, const WindowBound& bound);

  // Why a sign-in waits, in words the sign-in screen shows as they are: past a bound on wrong
  // passwords from the caller's address, at the account from it, or at the account when the
  // address is not its owner's. The right password waits too.
  std::optional<std::string> whySignInWaits(std::optional<std::int64_t> userId, const std::string& address);
  // Why a password change waits, in words the profile screen shows: the same bounds, since the
  // current password it checks is one more way to try passwords.
  std::optional<std::string> whyPasswordChangeWaits(std::int64_t userId, const std::string& address);
  // A wrong password, or an address with no account: counted against the caller's address and,
  // if any, the account and the account from that address.
  void countWrongPassword(std::optional<std::int64_t> userId, const std::string& address);
  // Seconds until the account may be mailed another reset link; counts the mail when it may go
  // now (0).
  std::int64_t takeResetMail(std::int64_t userId);
  // The owner entered a code, or chose a new password, from `address`: it is theirs for the
  // known address's life from now.
  void knowAddress(std::int64_t userId, const std::string& address);

  // Why a registration from `address` waits, in words the registration form shows as they are:
  // past the bound on its accounts registered within the hour and still waiting for their code.
  std::optional<std::string> whyRegistrationWaits(const std::string& address);

  // Why the account's verification waits, in the words the code screen shows: no code is sent
  // past either bound, and no code is taken past the bound on wrong ones.
  std::optional<std::string> whyCodesWait(std::int64_t userId);
  std::optional<std::string> whyEntryWaits(std::int64_t userId);
  // A verification, or a new password, ends every wait on the account and starts its counts
  // afresh: codes, wrong codes, wrong passwords at it from every address, and reset mails.
  void startAfresh(std::int64_t userId);
  // An account that goes takes its counts and known addresses with it.
  void forget(std::int64_t userId);

 private:
  std::int64_t wait(const std::string& holder, const GrowingBound& bound);
  // Seconds until the bounds on wrong passwords allow another try.
  std::int64_t wrongPasswordsWait(std::optional<std::int64_t> userId, const std::string& address);
  void count(const std::string& holder, const GrowingBound& bound);
  bool isKnown(std::int64_t userId, const std::string& address);
  void forgetOldRows();
  Database& database_;
};

// A wait as the participant reads it: "24 hours", "1 hour", "12 minutes", "1 minute".
std::string waitText(std::int64_t seconds);

}  // namespace study_server
