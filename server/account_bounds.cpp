/*
 * Decides how many seconds an account or a caller's address must wait before another code,
 * password try, reset mail or registration. Fixed windows are counted per account in
 * `account_bounds`, while waits that double are kept in `growing_bounds` under a text holder.
 * Asking for a wait changes nothing, so a caller asks first and counts the event separately;
 * `takeResetMail` does both. Registrations have no counter of their own and are read from the
 * unverified rows in `users`. Rows in `known_addresses` exempt an address from the account-wide
 * wait on wrong passwords.
 */
#include "server/account_bounds.h"

#include <algorithm>

#include "server/study_state.h"

namespace study_server {

namespace {

// The three wrong-password bounds share one `what`, so the holder's text alone keeps their rows
// apart: "account 7", "address A" and "account 7 from A". These texts are stored, and the LIKE
// patterns in `forget` and `startAfresh` repeat the " from " form, so they must change together.
std::string accountHolder(std::int64_t userId) { return "account " + std::to_string(userId); }
std::string addressHolder(const std::string& address) { return "address " + address; }
std::string accountFromAddress(std::int64_t userId, const std::string& address) {
  return accountHolder(userId) + " from " + address;
}

}  // namespace

std::int64_t AccountBounds::wait(std::int64_t userId, const WindowBound& bound) {
  const auto rows = database_.query("SELECT window_start, count FROM account_bounds WHERE user_id = ?1 AND what = ?2",
                                    {userId, std::string(bound.what)});
  if (rows.empty() || integerOf(rows[0][1]) < bound.most) return 0;
  // A window already over gives a negative difference, which becomes 0. With five codes counted
  // since second 1000, a call at second 1600 waits 1000 + 86400 - 1600 = 85800 seconds.
  const std::int64_t ends = integerOf(rows[0][0]) + bound.windowSeconds;
  return std::max<std::int64_t>(ends - StudyState::now(), 0);
}

// Counts without checking the bound. A window ends at exactly `window_start` + `windowSeconds`,
// the moment `wait` reaches 0, and both CASE expressions read the row as it was before the update.
void AccountBounds::count(std::int64_t userId, const WindowBound& bound) {
  // A window that has passed starts again with this one.
  database_.run("INSERT INTO account_bounds (user_id, what, window_start, count) VALUES (?1, ?2, ?3, 1) "
                "ON CONFLICT (user_id, what) DO UPDATE SET "
                "count = CASE WHEN window_start + ?4 <= ?3 THEN 1 ELSE count + 1 END, "
                "window_start = CASE WHEN window_start + ?4 <= ?3 THEN ?3 ELSE window_start END",
                {userId, std::string(bound.what), StudyState::now(), bound.windowSeconds});
}

std::optional<std::string> AccountBounds::whyRegistrationWaits(const std::string& address) {
  const WindowBound& bound = registrationsFromAddress;
  // The address's latest accounts still waiting: past the bound, it waits until the oldest of the
  // latest it allows leaves the window or is verified.
  const auto rows = database_.query(
      "SELECT created_at FROM users WHERE verified = 0 AND registered_from = ?1 AND created_at > ?2 "
      "ORDER BY created_at DESC LIMIT 1 OFFSET ?3",
      {address, StudyState::now() - bound.windowSeconds, bound.most - 1});
  // The offset is 19 for a bound of 20, so a row comes back only when at least twenty unverified
  // accounts fall within the hour.
  if (rows.empty()) return std::nullopt;
  // An account made 3000 seconds ago leaves 600, told as "10 minutes". The floor of 1 keeps a
  // refusal from naming no wait if the clock moves on after the query.
  const std::int64_t seconds = std::max<std::int64_t>(integerOf(rows[0][0]) + bound.windowSeconds - StudyState::now(), 1);
  // The registration form shows the refusal in these words.
  return "Too many accounts were registered from this address. To keep the study safe, please wait " +
         waitText(seconds) + " before registering again, or sign in if your email address already has an account.";
}

std::int64_t AccountBounds::wait(const std::string& holder, const GrowingBound& bound) {
  const auto rows = database_.query("SELECT waits_until FROM growing_bounds WHERE holder = ?1 AND what = ?2",
                                    {holder, std::string(bound.what)});
  return rows.empty() ? 0 : std::max<std::int64_t>(integerOf(rows[0][0]) - StudyState::now(), 0);
}

void AccountBounds::count(const std::string& holder, const GrowingBound& bound) {
  forgetOldRows();
  const std::int64_t now = StudyState::now();
  const auto rows = database_.query(
      "SELECT count, strikes, waits_until, last_counted FROM growing_bounds WHERE holder = ?1 AND what = ?2",
      {holder, std::string(bound.what)});
  // A row can outlive the cleanup above while its wait still runs, so its age is checked here too;
  // a forgotten holder starts again from zero.
  const bool remembered = !rows.empty() && now - integerOf(rows[0][3]) < forgetAfter;
  std::int64_t count = (remembered ? integerOf(rows[0][0]) : 0) + 1;
  std::int64_t strikes = remembered ? integerOf(rows[0][1]) : 0;
  // A running wait is carried over, so a try counted below the bound does not cut it short.
  std::int64_t waitsUntil = remembered ? integerOf(rows[0][2]) : 0;
  if (count >= bound.most) {
    // Each time the bound is reached again the wait doubles, up to the longest.
    std::int64_t wait = bound.firstWait;
    // With a first wait of 60 and a longest of 900, strikes 0 to 4 give 60, 120, 240, 480 and 960,
    // the last cut to 900 below. Stopping at the longest also keeps many strikes from overflowing
    // the number.
    for (std::int64_t strike = 0; strike < strikes && wait < bound.longestWait; ++strike) wait *= 2;
    waitsUntil = now + std::min(wait, bound.longestWait);
    ++strikes;
    // The next wait takes a full `most` tries again, while the strikes stay and make it longer.
    count = 0;
  }
  database_.run("INSERT OR REPLACE INTO growing_bounds (holder, what, count, strikes, waits_until, last_counted) "
                "VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                {holder, std::string(bound.what), count, strikes, waitsUntil, now});
}

// What strangers' tries leave behind goes once it counts for nothing: a holder forgotten, its
// wait over, and an address no longer known.
void AccountBounds::forgetOldRows() {
  const std::int64_t now = StudyState::now();
  database_.run("DELETE FROM growing_bounds WHERE last_counted <= ?1 AND waits_until <= ?2", {now - forgetAfter, now});
  // The same limit as in `isKnown`, so deleting these rows changes none of its answers.
  database_.run("DELETE FROM known_addresses WHERE known_at <= ?1", {now - knownAddressLifetime});
}

bool AccountBounds::isKnown(std::int64_t userId, const std::string& address) {
  return !database_
              .query("SELECT 1 FROM known_addresses WHERE user_id = ?1 AND address = ?2 AND known_at > ?3",
                     {userId, address, StudyState::now() - knownAddressLifetime})
              .empty();
}

void AccountBounds::knowAddress(std::int64_t userId, const std::string& address) {
  forgetOldRows();
  database_.run("INSERT INTO known_addresses (user_id, address, known_at) VALUES (?1, ?2, ?3) "
                "ON CONFLICT (user_id, address) DO UPDATE SET known_at = ?3",
                {userId, address, StudyState::now()});
}

void AccountBounds::forget(std::int64_t userId) {
  database_.run("DELETE FROM account_bounds WHERE user_id = ?1", {userId});
  database_.run("DELETE FROM known_addresses WHERE user_id = ?1", {userId});
  // The " from " after the number keeps account 1 from matching "account 12 from A". Rows held by
  // an address alone stay, since other accounts may share it.
  database_.run("DELETE FROM growing_bounds WHERE holder = ?1 OR holder LIKE ?2",
                {accountHolder(userId), accountHolder(userId) + " from %"});
}

void AccountBounds::clear(std::int64_t userId, const WindowBound& bound) {
  database_.run("DELETE FROM account_bounds WHERE user_id = ?1 AND what = ?2", {userId, std::string(bound.what)});
}

std::optional<std::string> AccountBounds::whyEntryWaits(std::int64_t userId) {
  const std::int64_t seconds = wait(userId, wrongCodes);
  if (seconds == 0) return std::nullopt;
  return "Too many wrong codes were entered. To keep your account safe, please wait " + waitText(seconds) +
         " before trying again.";
}

std::optional<std::string> AccountBounds::whyCodesWait(std::int64_t userId) {
  // The bound on wrong codes comes first: a new code would be no use while none may be entered.
  if (auto entry = whyEntryWaits(userId)) return entry;
  const std::int64_t seconds = wait(userId, codesSent);
  if (seconds == 0) return std::nullopt;
  return "Too many codes were sent to your account. Please wait " + waitText(seconds) +
         " before asking for another code.";
}

// The longest applicable wait wins. Without an account only the address's own bound applies, and a
// known address skips just the account-wide one.
std::int64_t AccountBounds::wrongPasswordsWait(std::optional<std::int64_t> userId, const std::string& address) {
  std::int64_t seconds = wait(addressHolder(address), wrongPasswordsFromAddress);
  if (userId) {
    seconds = std::max(seconds, wait(accountFromAddress(*userId, address), wrongPasswordsFromAddressAtAccount));
    if (!isKnown(*userId, address)) seconds = std::max(seconds, wait(accountHolder(*userId), wrongPasswordsAtAccount));
  }
  return seconds;
}

std::optional<std::string> AccountBounds::whySignInWaits(std::optional<std::int64_t> userId, const std::string& address) {
  const std::int64_t seconds = wrongPasswordsWait(userId, address);
  if (seconds == 0) return std::nullopt;
  // The sign-in screen shows a refusal's own words only when they name bad credentials.
  return "Bad credentials were entered too many times. To keep your account safe, please wait " + waitText(seconds) +
         " before signing in again.";
}

std::optional<std::string> AccountBounds::whyPasswordChangeWaits(std::int64_t userId, const std::string& address) {
  const std::int64_t seconds = wrongPasswordsWait(userId, address);
  if (seconds == 0) return std::nullopt;
  return "Wrong passwords were entered too many times. To keep your account safe, please wait " + waitText(seconds) +
         " before changing your password.";
}

void AccountBounds::countWrongPassword(std::optional<std::int64_t> userId, const std::string& address) {
  count(addressHolder(address), wrongPasswordsFromAddress);
  if (!userId) return;
  count(accountFromAddress(*userId, address), wrongPasswordsFromAddressAtAccount);
  // Counted from a known address as well, so the owner's own mistakes add to the wait that other
  // addresses meet.
  count(accountHolder(*userId), wrongPasswordsAtAccount);
}

std::int64_t AccountBounds::takeResetMail(std::int64_t userId) {
  // A refused request is not counted and so does not prolong the wait: asked 100 seconds after a
  // mail, it returns 200.
  if (const std::int64_t seconds = wait(userId, resetMails); seconds > 0) return seconds;
  count(userId, resetMails);
  return 0;
}

void AccountBounds::startAfresh(std::int64_t userId) {
  for (const WindowBound& bound : {codesSent, wrongCodes, resetMails}) clear(userId, bound);
  // The address's own row is left alone, so success at one account does not clear tries made from
  // that address at others.
  database_.run("DELETE FROM growing_bounds WHERE what = ?1 AND (holder = ?2 OR holder LIKE ?3)",
                {std::string(wrongPasswordsAtAccount.what), accountHolder(userId), accountHolder(userId) + " from %"});
}

// Up to 90 minutes is told in minutes: 5400 seconds is "90 minutes", 5401 is "2 hours" and 61 is
// "2 minutes". Zero or less still reads "1 minute".
std::string waitText(std::int64_t seconds) {
  // Rounded up, so the wait named is never shorter than the real one.
  if (seconds > 90 * 60) {
    const std::int64_t hours = (seconds + 3599) / 3600;
    return std::to_string(hours) + (hours == 1 ? " hour" : " hours");
  }
  const std::int64_t minutes = std::max<std::int64_t>((seconds + 59) / 60, 1);
  return std::to_string(minutes) + (minutes == 1 ? " minute" : " minutes");
}

}  // namespace study_server
