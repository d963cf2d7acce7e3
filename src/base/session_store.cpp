/*
 * Keeps the session in two stores, the preferences for plain values and the keychain for the
 * access token, and ends it in one place. Token reads consult an in-memory holder first, which
 * overrides the keychain after a write or removal there has failed. clearUserSession runs the
 * hooks that need the owner, removes the keys, records whether the stores took it and then runs
 * the remaining hooks; finishUnsavedSignOut repeats this at start when a mark was left. Choices
 * that outlast a sign-out carry an owner, which adoptParticipant compares before keeping or
 * dropping them.
 */
#include "src/base/session_store.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string_view>
#include <utility>
#include <type_traits>

#include "platform/foundation/app_folders.h"
#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/secure_file.h"
#include "platform/foundation/user_defaults.h"
#include "platform/security/keychain.h"
#include "src/base/app_config.h"

namespace app {
namespace {

// The order in which a reset removes the session's keys.
constexpr std::array sessionKeys = {
    SessionKey::emailID,          SessionKey::userName,         SessionKey::accessToken,
    SessionKey::userVerified,     SessionKey::loggedIn,         SessionKey::imageURL,
    SessionKey::imageName,        SessionKey::userId,           SessionKey::role,
    SessionKey::isUserVerified,   SessionKey::studySelected,    SessionKey::questionID,
    SessionKey::isNewUser,        SessionKey::nextSurveyID,     SessionKey::currentWeek,
    SessionKey::pushEnabled,      SessionKey::studyInviteEnabled, SessionKey::emailEnabled,
    SessionKey::photogrpahTaskId, SessionKey::headStatus,       SessionKey::truckStatus,
    SessionKey::upperAppStatus,   SessionKey::lowerAppStatus,   SessionKey::optionalStatus,
    SessionKey::selfEstimation,   SessionKey::closeUpQuesCount, SessionKey::affectedImg,
    SessionKey::optionalLeftSide, SessionKey::optionalRightSide, SessionKey::enrolmentFinished,
    SessionKey::firstName,        SessionKey::lastName,
};
// The array takes its size from the list, so adding or dropping a key stops the build until this
// count is changed on purpose.
static_assert(sessionKeys.size() == 32);

// The map sorts by phase and then by name, which gives runAll its order. As a local static it is
// built at first use, so a hook can be registered however early.
std::map<std::pair<ResetPhase, std::string>, std::function<void()>>& resetHooks() {
  static std::map<std::pair<ResetPhase, std::string>, std::function<void()>> hooks;
  return hooks;
}

// What the keychain could not be told (a full phone): a new token, or that the token is gone.
// It holds for this run's session, in the data folder it was meant for and no other.
struct TokenForTheRun {
  // Guards the folder and the token as a pair, so a reader never combines one write's folder with
  // another write's token.
  std::mutex mutex;
  std::optional<std::filesystem::path> folder;  // none: the keychain is to be believed
  // With a folder set, none here means the token is gone, whatever the keychain still holds.
  std::optional<std::string> token;
};

TokenForTheRun& tokenForTheRun() {
  static TokenForTheRun kept;
  return kept;
}

// With `hold` the given token, or its absence, overrides the keychain for the present data folder;
// without it the folder is cleared and the token kept here is no longer consulted.
void holdTokenForTheRun(bool hold, std::optional<std::string> token = std::nullopt) {
  auto& kept = tokenForTheRun();
  std::lock_guard lock(kept.mutex);
  kept.folder = hold ? std::optional(platform::AppFolders::dataRoot()) : std::nullopt;
  kept.token = std::move(token);
}

// Its presence says a sign-out could not be written whole; it is empty, so a full disk takes it.
constexpr const char* unsavedSignOutMark = "unsaved-sign-out";

// Marks (or clears the mark) that the last sign-out could not be written whole.
void markSignOutUnsaved(bool unsaved) {
  const auto mark = platform::SecureFile::locate(unsavedSignOutMark);
  if (!mark) return;
  std::error_code error;
  if (!unsaved) {
    // The error code form does not throw, and a mark that is already absent counts as no error.
    std::filesystem::remove(*mark, error);
    return;
  }
  platform::Log::error("The sign-out could not be stored whole; the next start ends the session");
  // Opening the stream is what creates the mark; nothing is written into it.
  if (!std::ofstream(*mark)) platform::Log::error("The sign-out could not be marked either");
}

}  // namespace

std::string SessionStore::accessToken() { return storedAccessToken().value_or(""); }

std::optional<std::string> SessionStore::storedAccessToken() {
  {
    auto& kept = tokenForTheRun();
    // The inner block ends the lock before the keychain is asked, so a slow keychain read does not
    // hold up other users of the holder.
    std::lock_guard lock(kept.mutex);
    if (kept.folder && *kept.folder == platform::AppFolders::dataRoot()) return kept.token;
  }
  return platform::Keychain::standard().get(KeychainItem::accessToken);
}

// The check comes before both writes, so a refused token leaves the keychain and the holder as
// they were. The search set is given its length of 3 because a plain literal would end at its NUL.
void SessionStore::setAccessToken(const std::string& token) {
  // It is sent as a header value: a line break in it would forge header fields.
  if (token.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
    platform::Log::error("An access token with a line break was refused");
    return;
  }
  const bool stored = platform::Keychain::standard().set(token, KeychainItem::accessToken);
  if (!stored) platform::Log::error("The access token could not be stored; it is kept for this run only");
  // A failed write makes this token win over an older one the keychain may still hold; a
  // successful write hands authority back to the keychain.
  holdTokenForTheRun(!stored, token);
}

void LogoutViewModel::clearUserSession() {
  // These hooks need the user id and the token, so they must run before the first key is removed.
  SessionResetHooks::runAll(ResetPhase::whileOwnerIsNamed);
  auto& defaults = platform::UserDefaults::standard();
  bool saved = true;
  for (const char* key : sessionKeys) {
    defaults.removeObject(key);
    // Compares the characters, not the pointers, as equal constants need not share an address.
    if (std::string_view(key) == SessionKey::accessToken) {
      const bool removed = platform::Keychain::standard().remove(KeychainItem::accessToken);
      // If the keychain refuses the removal, the holder takes over with no token:
      // storedAccessToken then gives none for this run although the old token is still on disk,
      // and `saved` turns false so that the mark is written.
      holdTokenForTheRun(!removed);
      saved = removed && saved;
    }
  }
  // The call stands left of && so that it runs even when an earlier step has failed; the other way
  // round, one failure would skip the remaining removals. The flush below follows the same rule.
  saved = platform::Keychain::standard().remove(KeychainItem::isHomeScreenVisited) && saved;
  saved = defaults.synchronize() && saved;
  // This waits for the flush, whose result is part of the verdict. A reset that was stored whole
  // clears a mark left by an earlier one.
  markSignOutUnsaved(!saved);
  SessionResetHooks::runAll();
}

void finishUnsavedSignOut() {
  const auto mark = platform::SecureFile::locate(unsavedSignOutMark);
  std::error_code ignored;
  if (!mark || !std::filesystem::exists(*mark, ignored)) return;
  platform::Log::info("A sign-out left unsaved is finished");
  // If the stores fail again, clearUserSession writes the mark anew and the next start makes
  // another attempt.
  LogoutViewModel().clearUserSession();
}

bool isEnrolmentFinished() { return platform::UserDefaults::standard().boolForKey(SessionKey::enrolmentFinished); }

// The flag is among sessionKeys, so a reset removes it along with the session.
void markEnrolmentFinished() { platform::UserDefaults::standard().set(true, SessionKey::enrolmentFinished); }

// Both the id and the back end must match for the choices to stay. With owner 1 of one back end
// kept, participant 1 of another has an equal id but a different back end, so the choices are
// dropped and the new pair is stored.
void adoptParticipant(std::int64_t userId) {
  auto& defaults = platform::UserDefaults::standard();
  const auto owner = defaults.object(SessionKey::choicesOwner);
  // An owner that is absent or not held as a whole number gives null, which counts as a different
  // participant.
  const auto* ownerId = owner ? owner->as<std::int64_t>() : nullptr;
  const std::string& backEnd = AppConfig::shared().apiBaseURL;
  // A phone that kept only the id (before back ends were told apart) counts it as this back end's.
  const auto ownerBackEnd = defaults.stringForKey(SessionKey::choicesOwnerBackEnd);
  if (ownerId && *ownerId == userId && ownerBackEnd.value_or(backEnd) == backEnd) {
    // Fills in the back end on a phone that kept just the id, so that a later change of back end
    // is noticed.
    defaults.set(backEnd, SessionKey::choicesOwnerBackEnd);
    return;
  }
  // Forgetting comes first because it also removes the two owner keys; after the writes below it
  // would erase the new owner.
  forgetParticipantChoices();
  defaults.set(userId, SessionKey::choicesOwner);
  defaults.set(backEnd, SessionKey::choicesOwnerBackEnd);
}

// The owner keys go with the choices, so choicesOwnerId gives none afterwards and the next
// adoptParticipant treats whoever signs in as new.
void forgetParticipantChoices() {
  platform::Keychain::standard().remove(KeychainItem::appPasscode);
  auto& defaults = platform::UserDefaults::standard();
  // What a sign-out keeps for the participant's return, none of it the next participant's.
  for (const char* key : {SessionKey::appleHealth, SessionKey::showWaitingScreen, SessionKey::userApprovalStatus,
                          SessionKey::healthConditions, SessionKey::dateOfBirth, SessionKey::phone,
                          SessionKey::esiScore, SessionKey::closeUpReview, SessionKey::choicesOwner,
                          SessionKey::choicesOwnerBackEnd}) {
    defaults.removeObject(key);
  }
}

// Uses the same fallback as adoptParticipant, so both agree on whose choices a phone without a
// stored back end keeps.
std::string choicesOwnerBackEnd() {
  return platform::UserDefaults::standard()
      .stringForKey(SessionKey::choicesOwnerBackEnd)
      .value_or(AppConfig::shared().apiBaseURL);
}

std::optional<std::int64_t> choicesOwnerId() {
  const auto owner = platform::UserDefaults::standard().object(SessionKey::choicesOwner);
  const auto* ownerId = owner ? owner->as<std::int64_t>() : nullptr;
  return ownerId ? std::optional<std::int64_t>(*ownerId) : std::nullopt;
}

void SessionResetHooks::add(const std::string& name, std::function<void()> hook, ResetPhase phase) {
  VELM_ASSERT_MAIN_THREAD();
  if (!hook) {
    resetHooks().erase({phase, name});
    return;
  }
  resetHooks()[{phase, name}] = std::move(hook);
}

// A hook added during the walk waits for a later run, and one removed during it still runs this
// time, since the copy holds it.
void SessionResetHooks::runAll(ResetPhase phase) {
  VELM_ASSERT_MAIN_THREAD();
  // A copy, so a hook that registers another does not disturb the walk.
  const auto hooks = resetHooks();
  for (const auto& [when, hook] : hooks) {
    if (when.first == phase && hook) hook();
  }
}

bool isKeyPresentInUserDefaults(const std::string& key) {
  return platform::UserDefaults::standard().object(key).has_value();
}

std::optional<std::int64_t> storedUserId() {
  auto stored = platform::UserDefaults::standard().object(SessionKey::userId);
  if (!stored) return std::nullopt;
  // The id may be held as an integer or as a real. 42.0 equals its truncation and gives 42, while
  // 42.5 gives none; NaN fails the equality test and infinity fails the bound, so neither reaches
  // the cast.
  if (const auto* whole = stored->as<std::int64_t>()) return *whole;
  // 2^63 itself is out of range, so the bound is exclusive.
  if (const auto* real = stored->as<double>();
      real && std::trunc(*real) == *real && std::abs(*real) < 9223372036854775808.0) {
    return static_cast<std::int64_t>(*real);
  }
  return std::nullopt;
}

std::optional<std::string> storedStudyId() {
  auto stored = platform::UserDefaults::standard().object(SessionKey::studySelected);
  // A study id stored as a number gives none here, whereas Stored::studySelected would read it as
  // its decimal text.
  const std::string* text = stored ? stored->as<std::string>() : nullptr;
  if (!text) return std::nullopt;
  return *text;
}

template <typename T>
std::optional<T> StoredValue<T>::value() const {
  auto& defaults = platform::UserDefaults::standard();
  if constexpr (std::is_same_v<T, std::string>) {
    return defaults.stringForKey(key_);
  } else if constexpr (std::is_same_v<T, platform::Data>) {
    return defaults.dataForKey(key_);
  } else {
    // Presence is checked before the typed getters are used, so a missing key gives none and
    // cannot pass for a stored false.
    const auto stored = defaults.object(key_);
    if (!stored) return std::nullopt;
    if constexpr (std::is_same_v<T, bool>) {
      return defaults.boolForKey(key_);
    } else {
      // A number never comes from a text or a flag, so a damaged store cannot turn into a zero.
      if (!stored->template as<std::int64_t>() && !stored->template as<double>()) return std::nullopt;
      if constexpr (std::is_same_v<T, std::int64_t>) return defaults.integerForKey(key_);
      if constexpr (std::is_same_v<T, double>) return defaults.doubleForKey(key_);
    }
  }
}

template <typename T>
std::optional<T> StoredValue<T>::exactValue() const {
  const auto stored = platform::UserDefaults::standard().object(key_);
  // The pointer refers to what `stored` holds, so the value is copied out before that local goes
  // away.
  const T* exact = stored ? stored->template as<T>() : nullptr;
  if (!exact) return std::nullopt;
  return *exact;
}

template <typename T>
void StoredValue<T>::set(const T& value) const {
  platform::UserDefaults::standard().set(value, key_);
}

template <typename T>
void StoredValue<T>::setOrRemove(const std::optional<T>& value) const {
  if (value) {
    set(*value);
  } else {
    remove();
  }
}

template <typename T>
void StoredValue<T>::remove() const {
  platform::UserDefaults::standard().removeObject(key_);
}

template <typename T>
bool StoredValue<T>::isPresent() const {
  return platform::UserDefaults::standard().object(key_).has_value();
}

// The member bodies live in this source file, so these are the types other files can link against;
// a new one needs a line here and its extern twin in the header.
template class StoredValue<std::string>;
template class StoredValue<bool>;
template class StoredValue<std::int64_t>;
template class StoredValue<double>;
template class StoredValue<platform::Data>;

void Stored::synchronize() { platform::UserDefaults::standard().synchronize(); }

}  // namespace app
