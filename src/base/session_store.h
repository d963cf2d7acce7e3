#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "platform/foundation/data.h"

namespace app {

// Every key of the session store. Features name keys only through these constants.
namespace SessionKey {
inline constexpr const char* loggedIn = "loggedIn";
inline constexpr const char* userName = "userName";
// The account's own first and last names, which "userName" joins for display.
inline constexpr const char* firstName = "firstName";
inline constexpr const char* lastName = "lastName";
inline constexpr const char* dateOfBirth = "dateOfBirth";
inline constexpr const char* accessToken = "accessToken";
inline constexpr const char* emailID = "emailID";
inline constexpr const char* phone = "phone";
inline constexpr const char* userVerified = "userVerified";
inline constexpr const char* fireBaseToken = "fireBaseToken";
inline constexpr const char* imageURL = "imageURL";
inline constexpr const char* imageName = "imageName";
inline constexpr const char* userId = "userId";
inline constexpr const char* role = "role";
inline constexpr const char* isUserVerified = "isUserVerified";
inline constexpr const char* studySelected = "studySelected";
inline constexpr const char* questionID = "questionID";
inline constexpr const char* isNewUser = "isNewUser";
inline constexpr const char* fcmToken = "fcmToken";
inline constexpr const char* nextSurveyID = "nextSurveyID";
inline constexpr const char* currentWeek = "currentWeek";
inline constexpr const char* pushEnabled = "pushEnabled";
inline constexpr const char* emailEnabled = "emailEnabled";
inline constexpr const char* headStatus = "headStatus";
inline constexpr const char* truckStatus = "truckStatus";
inline constexpr const char* upperAppStatus = "upperAppStatus";
inline constexpr const char* lowerAppStatus = "lowerAppStatus";
inline constexpr const char* optionalStatus = "optionalStatus";
inline constexpr const char* selfEstimation = "selfEstimation";
inline constexpr const char* affectedImg = "affectedImg";
inline constexpr const char* appleHealth = "AppleHealth";
inline constexpr const char* esiScore = "esiScore";
inline constexpr const char* brightnessKey = "brightness";
inline constexpr const char* qualityKey = "quality";
inline constexpr const char* sharpnessKey = "sharpness";
inline constexpr const char* isFrontCameraKey = "isFrontCamera";
inline constexpr const char* isFlashOnKey = "isFlashOn";
inline constexpr const char* studyInviteEnabled = "studyInviteEnabled";
inline constexpr const char* photogrpahTaskId = "photogrpahTaskId";
inline constexpr const char* closeUpQuesCount = "closeUpQuesCount";
inline constexpr const char* optionalLeftSide = "optionalLeftSide";
inline constexpr const char* optionalRightSide = "optionalRightSide";
inline constexpr const char* userApprovalStatus = "userApprovalStatus";
inline constexpr const char* healthConditions = "healthConditions";
inline constexpr const char* isVelmPasscodeValid = "isVelmPasscodeValid";
inline constexpr const char* showWaitingScreen = "showWaitingScreen";
inline constexpr const char* cameraTimerValue = "cameraTimerValue";
inline constexpr const char* closeUpReview = "CLOSEUP_REVIEW";
inline constexpr const char* sideBarOpen = "SIDE_BAR_OPEN";
// True once this phone saw the participant's enrolment end: a saved consent that leads to the tabs,
// or the study list sending their study to the tabs. Until then a signed-in start opens the list.
inline constexpr const char* enrolmentFinished = "enrolmentFinished";
// The user id of the participant whose passcode and health-sync answer the phone keeps.
inline constexpr const char* choicesOwner = "choicesOwner";
// The back end that numbered that participant: two study back ends can each have a participant 1.
inline constexpr const char* choicesOwnerBackEnd = "choicesOwnerBackEnd";
// The position the latest turn of a settings switch went at, under its preference's name after a dot.
inline constexpr const char* switchTurnSent = "switchTurnSent";
}  // namespace SessionKey

// One value of the preferences store under its key, read and written as `T` (text, flag, whole
// number, real number or bytes). Texts and flags read as the store converts them (a stored number
// reads as its decimal text); numbers read only from stored numbers. Features reach stored values
// only through `Stored`.
template <typename T>
class StoredValue {
 public:
  explicit StoredValue(std::string key) : key_(std::move(key)) {}

  // None when nothing is stored, or when what is stored does not read as `T`.
  std::optional<T> value() const;
  T valueOr(T fallback) const { return value().value_or(std::move(fallback)); }
  // None unless what is stored is a `T` itself, with no conversion (a flag stored as the text
  // "true" or the number 1 is none here).
  std::optional<T> exactValue() const;
  void set(const T& value) const;
  // Stores the value, or removes the key when there is none.
  void setOrRemove(const std::optional<T>& value) const;
  void remove() const;
  // True when anything is stored under the key, of whatever type.
  bool isPresent() const;
  const std::string& key() const { return key_; }

 private:
  std::string key_;
};

extern template class StoredValue<std::string>;
extern template class StoredValue<bool>;
extern template class StoredValue<std::int64_t>;
extern template class StoredValue<double>;
extern template class StoredValue<platform::Data>;

using StoredText = StoredValue<std::string>;
using StoredFlag = StoredValue<bool>;
using StoredNumber = StoredValue<std::int64_t>;
using StoredReal = StoredValue<double>;
using StoredBytes = StoredValue<platform::Data>;

// The session's stored values, each under its key and type.
namespace Stored {
inline const StoredFlag loggedIn{SessionKey::loggedIn};
inline const StoredText userName{SessionKey::userName};
inline const StoredText firstName{SessionKey::firstName};
inline const StoredText lastName{SessionKey::lastName};
inline const StoredText dateOfBirth{SessionKey::dateOfBirth};
inline const StoredText emailID{SessionKey::emailID};
inline const StoredText phone{SessionKey::phone};
inline const StoredText imageURL{SessionKey::imageURL};
inline const StoredText imageName{SessionKey::imageName};
// Stored as the back end sends it (a number); read as text here, as a number by `storedUserId`.
inline const StoredText userId{SessionKey::userId};
// The same key written as the number the back end sends.
inline const StoredNumber userIdNumber{SessionKey::userId};
inline const StoredText studySelected{SessionKey::studySelected};
inline const StoredFlag isNewUser{SessionKey::isNewUser};
inline const StoredText fcmToken{SessionKey::fcmToken};
inline const StoredNumber currentWeek{SessionKey::currentWeek};
inline const StoredFlag pushEnabled{SessionKey::pushEnabled};
inline const StoredFlag emailEnabled{SessionKey::emailEnabled};
inline const StoredFlag studyInviteEnabled{SessionKey::studyInviteEnabled};
// Kept across sign-outs, as the switch's key is: it tells where a turn in doubt went.
inline StoredFlag switchTurnSent(const std::string& type) {
  return StoredFlag(std::string(SessionKey::switchTurnSent) + "." + type);
}
inline const StoredText healthConditions{SessionKey::healthConditions};
inline const StoredText userApprovalStatus{SessionKey::userApprovalStatus};
inline const StoredFlag appleHealth{SessionKey::appleHealth};
inline const StoredFlag isVelmPasscodeValid{SessionKey::isVelmPasscodeValid};
inline const StoredFlag showWaitingScreen{SessionKey::showWaitingScreen};
inline const StoredFlag sideBarOpen{SessionKey::sideBarOpen};
// The photograph task in progress, and the marks "<task id>_true" of the sections done in it.
inline const StoredText photogrpahTaskId{SessionKey::photogrpahTaskId};
inline const StoredText optionalStatus{SessionKey::optionalStatus};
inline const StoredText selfEstimation{SessionKey::selfEstimation};
inline const StoredText esiScore{SessionKey::esiScore};
inline const StoredText optionalLeftSide{SessionKey::optionalLeftSide};
inline const StoredText optionalRightSide{SessionKey::optionalRightSide};
inline const StoredFlag closeUpReview{SessionKey::closeUpReview};
// The body map's last photograph, a full-size PNG.
inline const StoredBytes affectedImg{SessionKey::affectedImg};
// The camera's choices.
inline const StoredFlag isFrontCamera{SessionKey::isFrontCameraKey};
inline const StoredFlag isFlashOn{SessionKey::isFlashOnKey};
inline const StoredNumber cameraTimerValue{SessionKey::cameraTimerValue};
// The image-quality thresholds.
inline const StoredReal brightness{SessionKey::brightnessKey};
inline const StoredReal quality{SessionKey::qualityKey};
inline const StoredReal sharpness{SessionKey::sharpnessKey};
// Writes every stored value to disk now (the app is leaving for the background).
void synchronize();
}  // namespace Stored

// The keychain items; their values are enciphered by the payload cipher, except the access
// token, the kept keys' secret and the logouts not yet answered, which the keychain itself protects.
namespace KeychainItem {
inline constexpr const char* appPasscode = "AppPasscode";
inline constexpr const char* isHomeScreenVisited = "isHomeScreenVisited";
inline constexpr const char* accessToken = "accessToken";
// The install's secret that keys the names in the kept keys' file; a sign-out keeps it.
inline constexpr const char* keptThingsSecret = "keptThingsSecret";
// The tokens of sessions the phone has left whose logout was never answered; a sign-out keeps them.
inline constexpr const char* unansweredLogouts = "unansweredLogouts";
}  // namespace KeychainItem

// The back-end bearer token. It lives in the keychain, not in the preferences file.
class SessionStore {
 public:
  // The empty text when none is stored.
  static std::string accessToken();
  // None when no token is stored, which differs from a token stored as the empty text.
  static std::optional<std::string> storedAccessToken();
  // A token holding a line break (CR, LF or NUL) is refused and logged, never stored. One the
  // keychain cannot keep (a full phone) is kept in memory: the session lasts for this run.
  static void setAccessToken(const std::string& token);
};

// When a session-reset hook runs: while the session still names its owner (what is under way for
// them, a take recording, is finished and kept in their place before anything tells what the
// session leaves), or once the session is cleared.
enum class ResetPhase { whileOwnerIsNamed, afterClearing };

// Work other subsystems attach to every session reset: keeping a take under way for its owner,
// signing the chat user out, dropping the diary's pictures from memory. Main thread only.
class SessionResetHooks {
 public:
  // A second hook under the same name and phase replaces the first, so registering again is
  // harmless; an empty hook removes it.
  static void add(const std::string& name, std::function<void()> hook,
                  ResetPhase phase = ResetPhase::afterClearing);
  // Runs every hook of `phase`, in the order of their names. The hooks of `whileOwnerIsNamed` leave
  // nothing for a second run to do, so every road that ends a session may run them first.
  static void runAll(ResetPhase phase = ResetPhase::afterClearing);
};

// Offers the session reset; every request router holds one.
class LogoutViewModel {
 public:
  // Removes the session's keys in a fixed order, the access token among them, then the keychain
  // item "isHomeScreenVisited". Settings that outlive a session (the access-code flag, the
  // passcode, the health-sync choice, what was sent of health data, the push token...) stay. Then
  // every `SessionResetHooks` hook runs. A removal the stores could not write (a full phone) is
  // marked, for the next start to finish.
  void clearUserSession();
};

// At start: a sign-out the phone could not write ends the session it left on disk, before the
// stored session is looked at, so that it never comes back.
void finishUnsavedSignOut();

// True when the preferences store holds any value for the key, false and empty text included.
bool isKeyPresentInUserDefaults(const std::string& key);

// Whether the participant's enrolment ended on this phone, and the mark that records it.
bool isEnrolmentFinished();
void markEnrolmentFinished();

// The personal passcode, the health-sync answer and the other values a sign-out keeps for the
// participant's return belong to that participant: one who signs in or registers after another
// finds none of them and is asked again; the same one keeps them. Call it before storing the new
// session. `forgetParticipantChoices` drops them for good, as a withdrawal does.
void adoptParticipant(std::int64_t userId);
void forgetParticipantChoices();
// The participant whose choices the phone keeps (the last one adopted), also after a sign-out.
std::optional<std::int64_t> choicesOwnerId();
// The back end that numbered that participant (the configured one on a phone that kept no other).
std::string choicesOwnerBackEnd();

// The signed-in participant's user id, when it is stored as a whole number.
std::optional<std::int64_t> storedUserId();
// The selected study's id as stored; none when it is absent or not a text.
std::optional<std::string> storedStudyId();

}  // namespace app
