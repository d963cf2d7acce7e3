#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "server/call.h"
#include "server/study_state.h"

namespace study_server {

// Every handler answers one call of the app's catalogue (or of an outside service); routes.cpp
// lists which path reaches which. Handlers run under the state's lock, but for the outside
// services', which touch no state.
using Handler = Reply (*)(StudyState&, const Call&);

// Times as the back end writes them: "2024-03-04T00:00:00.000+0000", and as milliseconds.
std::string isoTime(std::int64_t seconds);
std::string dayText(std::int64_t seconds);  // "2024-03-04"

// The signed-in participant of a call; routes that need one are never reached without.
std::int64_t participant(const Call& call);

// Keeps the call's fields as a record of `kind`, each as the text it came in (a number or a
// list written out), the pictures and recordings of the fields its kind names moved into files,
// and answers the record's id.
std::int64_t keepRecord(StudyState& state, const Call& call, const std::string& kind);
// The same, or, when `updated` is the id of one of the participant's records of `kind`, that record
// takes the call's fields in place, each as sent, keeping what the call leaves out.
std::int64_t keepOrUpdateRecord(StudyState& state, const Call& call, const std::string& kind, std::int64_t updated);
// The order a listing takes: the records as they were kept, or by the day their "date" names
// (the day they were kept when they name none), as a day synced late still falls in its place.
enum class RecordOrder { kept, byDay };
// The participant's records of `kind`, oldest first in `order`: every field a text, typed by its
// reader, and the record's "id" and "createdAt" numbers.
ordered_json recordsOf(StudyState& state, std::int64_t userId, const std::string& kind,
                       RecordOrder order = RecordOrder::kept);
// A field's value as a record keeps it: strings as they are, numbers and true or false written
// out, a list or an object as its JSON text, null as the empty text.
std::string fieldText(const ordered_json& value);

// The longest text a stored field keeps, in characters: pages of a note, far more than a title
// or an answer. A name is carried in every listing's rows, so it is kept shorter.
inline constexpr std::size_t longestText = 64'000;
inline constexpr std::size_t longestName = 100;
// Refuses a longer text with a 400 and its reason.
void checkTextLength(const std::string& text, std::size_t longest = longestText);

// What a participant stores is bounded twice: their records by what their listings can carry to
// the app, and their records, files and questionnaire answers together by the settings'
// `participantStorageBytes`. Refuses, with a 400 and its reason, a change that grows them past
// either (`storeGrowth`: what it adds besides records).
void checkRoom(StudyState& state, std::int64_t userId, std::int64_t recordGrowth, std::int64_t storeGrowth);
// The same for a change already made in the open transaction that grew what the participant
// stores by `grown` (a questionnaire's step): refused, to be rolled back, when it leaves them past
// the bound.
void checkRoomAfter(StudyState& state, std::int64_t userId, std::int64_t grown);
// What the participant's questionnaire answers and places keep, as that bound counts them.
std::int64_t answerBytes(StudyState& state, std::int64_t userId);
// Every write of a participant's record, within `checkRoom`.
std::int64_t insertRecord(StudyState& state, std::int64_t userId, const std::string& kind, const ordered_json& fields);
void rewriteRecord(StudyState& state, std::int64_t userId, std::int64_t id, const ordered_json& fields);

// A bearer token's session: whose it is and whether its verification code was accepted.
struct Session {
  std::int64_t userId;
  bool verified;
};
// The session a token opens; none for an unknown token or one idle longer than the settings
// allow (it ends there).
std::optional<Session> sessionOf(StudyState& state, const std::string& token);
// The refusal of a signed-in call whose `token` opens no session: in words that say the session
// ended because the account signed in on another phone, because its password was changed, or
// because the participant's withdrawal was received, where that is why (for 30 days after).
CallError endedSession(StudyState& state, const std::string& token);
// Keeps the account's new password. Whoever held the old one holds nothing now: its codes, its
// sign-ins waiting for one and every session but the one `keptDigest` names end, each phone told
// that the password was changed; the bounds a stranger's tries left start afresh.
void keepNewPassword(StudyState& state, std::int64_t userId, const std::string& password,
                     const std::string& keptDigest = "");
// Whether a session still waiting for its code may make the call: only the code's own calls
// and sign-out.
bool opensBeforeVerification(Handler handler);

// Accounts: sign-up, sign-in, codes, settings.
Reply signUp(StudyState&, const Call&);
Reply signIn(StudyState&, const Call&);
Reply sendCode(StudyState&, const Call&);
Reply resendCode(StudyState&, const Call&);
Reply verifyCode(StudyState&, const Call&);
// Accounts still waiting for their first code a day after their registration go, with every row
// that names them and the keys that could undo into them: a stranger's registrations, and an
// email address a stranger registered, are free again after a day.
void forgetAccountsNeverVerified(StudyState& state);
// A forgotten password: the mail with its link, the link's page and the new password it sets.
Reply resetPassword(StudyState&, const Call&);
Reply passwordResetPage(StudyState&, const Call&);
Reply changeForgottenPassword(StudyState&, const Call&);
Reply signOut(StudyState&, const Call&);
Reply accountSettings(StudyState&, const Call&);
// The settings as they stand; a read, so whatever the call carries changes nothing.
Reply accountSettingsData(StudyState&, const Call&);
Reply editPatient(StudyState&, const Call&);
Reply withdraw(StudyState&, const Call&);
Reply notificationSchedule(StudyState&, const Call&);
Reply saveNotificationSchedule(StudyState&, const Call&);
Reply timeZones(StudyState&, const Call&);

// Enrolment.
Reply studyList(StudyState&, const Call&);
Reply screeningStep(StudyState&, const Call&);
Reply screeningReview(StudyState&, const Call&);
Reply consentForm(StudyState&, const Call&);
Reply saveConsent(StudyState&, const Call&);
Reply bodyParts(StudyState&, const Call&);
Reply savePartImage(StudyState&, const Call&);
Reply approval(StudyState&, const Call&);

// Tasks and questionnaires.
Reply taskList(StudyState&, const Call&);
Reply flareTaskList(StudyState&, const Call&);
Reply saveUserTasks(StudyState&, const Call&);
Reply surveyStep(StudyState&, const Call&);
Reply flareSurveyStep(StudyState&, const Call&);
Reply medicationStep(StudyState&, const Call&);
Reply medicalHistoryStep(StudyState&, const Call&);
Reply adverseEventStep(StudyState&, const Call&);
Reply adverseEventFollowUpStep(StudyState&, const Call&);
// The adverse event a call names by `key`: 0 for none (no text, or "0"); a text that is no
// number is refused with a 400.
std::int64_t adverseEventNamed(const Call& call, const char* key = "adverseEventId");
// Whether `eventId` is one of the participant's adverse events; with `reported`, one the list
// shows (its questionnaire done, or sent by the form).
bool adverseEventExists(StudyState& state, std::int64_t userId, std::int64_t eventId, bool reported = false);
// What a report not yet done says happened, as its questionnaire's first answer stands; empty
// while none is stored.
std::string reportInProgressDescription(StudyState& state, std::int64_t userId, std::int64_t eventId);
// An adverse event's description, onset day and doctor answer are kept twice: in its record, as
// the form shows them, and as its questionnaire's answers. A form edit of the event writes the
// answers of what it sends, as the questionnaire's end writes the record.
void answerAsTheEventFormSays(StudyState& state, std::int64_t userId, std::int64_t eventId, const Call& edit);
Reply appointments(StudyState&, const Call&);
Reply saveAppointment(StudyState&, const Call&);
Reply studyTeam(StudyState&, const Call&);

// The photograph task in progress (the current week's flare task when `flare`): the open week's,
// or while two weeks are open the older one's until it is done. Every new photograph is filed
// under it. None before enrolment.
struct PhotographTask {
  std::int64_t taskId;
  std::int64_t week;
};
std::optional<PhotographTask> currentPhotographTask(StudyState& state, std::int64_t userId, bool flare);
// Whether a task's id names one of a week's flare tasks (not a weekly one).
bool isFlareTask(std::int64_t taskId);
// The newest study week the task list shows (the week after the open one), from enrolment.
std::int64_t newestListedWeek(std::int64_t enrolledAt);
// Whether the participant recorded the study drug's dose of a study week (its "drugLogId").
bool doseRecorded(StudyState& state, std::int64_t userId, std::int64_t weekNumber);
// Whether this week holds a task the participant has not finished.
bool hasPendingTask(StudyState& state, std::int64_t userId);
// How much of a photograph task is done, 0 to 100: its views stored of those the participant
// is asked for and, after the close-ups, the head-area estimate.
std::int64_t photographTaskProgress(StudyState& state, std::int64_t userId, std::int64_t taskId);

// Photographs and the gallery.
Reply bodyImages(StudyState&, const Call&);
Reply flareBodyImages(StudyState&, const Call&);
Reply saveSurveyImage(StudyState&, const Call&);
Reply saveFlareSurveyImage(StudyState&, const Call&);
// The photograph instruction page, HTML for the app's web view.
Reply photographInstructionsPage(StudyState&, const Call&);
Reply saveAffectedImage(StudyState&, const Call&);
Reply saveGalleryImage(StudyState&, const Call&);
Reply saveEstimation(StudyState&, const Call&);
Reply weeksAndStatus(StudyState&, const Call&);
Reply monthPhotos(StudyState&, const Call&);
// A stored picture or recording of the participant, named by the "imagePath" query.
Reply storedFile(StudyState&, const Call&);
Reply imageQualitySettings(StudyState&, const Call&);
Reply photoInstructions(StudyState&, const Call&);

// Medicines, the drug log, adverse events.
Reply medicines(StudyState&, const Call&);
Reply takenMedication(StudyState&, const Call&);
Reply medicationTypes(StudyState&, const Call&);
Reply addMedicine(StudyState&, const Call&);
Reply updateMedication(StudyState&, const Call&);
Reply drugLog(StudyState&, const Call&);
Reply saveDrugLog(StudyState&, const Call&);
Reply adverseEvents(StudyState&, const Call&);
Reply saveAdverseEvent(StudyState&, const Call&);

// Diaries, health, messages.
Reply voiceNotes(StudyState&, const Call&);
Reply flareVoiceNotes(StudyState&, const Call&);
Reply saveVoiceNote(StudyState&, const Call&);
Reply saveFlareVoiceNote(StudyState&, const Call&);
Reply textNotes(StudyState&, const Call&);
Reply saveTextNote(StudyState&, const Call&);
Reply photoDiary(StudyState&, const Call&);
Reply savePhotoDiary(StudyState&, const Call&);
Reply healthInfo(StudyState&, const Call&);
Reply saveHealthInfo(StudyState&, const Call&);
Reply healthDaysHeld(StudyState&, const Call&);
Reply sleepInfo(StudyState&, const Call&);
Reply saveEnvironment(StudyState&, const Call&);
Reply labResults(StudyState&, const Call&);
// Served without a session, at the addresses the replies hand out: "/recordings/NAME",
// "/pictures/NAME" (profile photographs), "/documents/NAME".
Reply sharedFile(StudyState&, const Call&);
Reply labDocument(StudyState&, const Call&);
Reply notifications(StudyState&, const Call&);
Reply tickets(StudyState&, const Call&);
Reply saveTicket(StudyState&, const Call&);
// The participant's chat token, minted on the first request and the same ever after.
Reply chatToken(StudyState&, const Call&);

// The outside services on the same server.
Reply rateImageQuality(StudyState&, const Call&);
Reply weatherLocation(StudyState&, const Call&);
Reply weatherForecast(StudyState&, const Call&);

// The study's web pages the app opens: the terms of use and the privacy policy.
Reply htmlPage(const std::string& title, const std::string& body);
Reply termsPage(StudyState&, const Call&);
Reply privacyPage(StudyState&, const Call&);

}  // namespace study_server
