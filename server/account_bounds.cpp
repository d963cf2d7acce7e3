#include "server/account_bounds.h"

#include <algorithm>

#include "server/study_state.h"

namespace study_server {

std::int64_t AccountBounds::wait(const Holder& holder, const AccountBound& bound) {
  const auto rows = database_.query(std::string("SELECT window_start, count FROM ") + holder.table + " WHERE " +
                                        holder.column + " = ?1 AND what = ?2",
                                    {holder.key, std::string(bound.what)});
  if (rows.empty() || integerOf(rows[0][1]) < bound.most) return 0;
  const std::int64_t ends = integerOf(rows[0][0]) + bound.windowSeconds;
  return std::max<std::int64_t>(ends - StudyState::now(), 0);
}

void AccountBounds::count(const Holder& holder, const AccountBound& bound) {
  const std::int64_t now = StudyState::now();
  // A window that has passed starts again with this one.
  database_.run(std::string("INSERT INTO ") + holder.table + " (" + holder.column +
                    ", what, window_start, count) VALUES (?1, ?2, ?3, 1) "
                    "ON CONFLICT (" + holder.column + ", what) DO UPDATE SET "
                    "count = CASE WHEN window_start + ?4 <= ?3 THEN 1 ELSE count + 1 END, "
                    "window_start = CASE WHEN window_start + ?4 <= ?3 THEN ?3 ELSE window_start END",
                {holder.key, std::string(bound.what), now, bound.windowSeconds});
}

std::int64_t AccountBounds::wait(std::int64_t userId, const AccountBound& bound) {
  return wait({"account_bounds", "user_id", userId}, bound);
}

void AccountBounds::count(std::int64_t userId, const AccountBound& bound) { count({"account_bounds", "user_id", userId}, bound); }

void AccountBounds::clear(std::int64_t userId, const AccountBound& bound) {
  database_.run("DELETE FROM account_bounds WHERE user_id = ?1 AND what = ?2", {userId, std::string(bound.what)});
}

std::optional<std::string> AccountBounds::whyEntryWaits(std::int64_t userId) {
  const std::int64_t seconds = wait(userId, wrongCodes);
  if (seconds == 0) return std::nullopt;
  return "Too many wrong codes were entered. To keep your account safe, please wait " + waitText(seconds) +
         " before trying again.";
}

std::optional<std::string> AccountBounds::whyCodesWait(std::int64_t userId) {
  if (auto entry = whyEntryWaits(userId)) return entry;
  const std::int64_t seconds = wait(userId, codesSent);
  if (seconds == 0) return std::nullopt;
  return "Too many codes were sent to your account. Please wait " + waitText(seconds) +
         " before asking for another code.";
}

std::optional<std::string> AccountBounds::whySignInWaits(std::optional<std::int64_t> userId, const std::string& address) {
  const std::int64_t seconds = std::max(userId ? wait(*userId, wrongPasswords) : 0,
                                        wait({"address_bounds", "address", address}, wrongPasswordsFromAddress));
  if (seconds == 0) return std::nullopt;
  // The sign-in screen shows a refusal's own words only when they name bad credentials.
  return "Bad credentials were entered too many times. To keep your account safe, please wait " + waitText(seconds) +
         " before signing in again.";
}

void AccountBounds::countWrongPassword(std::optional<std::int64_t> userId, const std::string& address) {
  if (userId) count(*userId, wrongPasswords);
  count({"address_bounds", "address", address}, wrongPasswordsFromAddress);
}

void AccountBounds::clearVerification(std::int64_t userId) {
  clear(userId, codesSent);
  clear(userId, wrongCodes);
  clear(userId, wrongPasswords);
}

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
