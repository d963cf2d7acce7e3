/*
 * Turns router replies into typed models and names the routes and request wrappers of a few lists,
 * all as static operations of one class. A reply arrives as body, response and failure; a decode
 * operation typically chooses a DecodingSettings, directly or through a shared helper, and passes
 * body and failure to decodeReply, which answers through the callback. Calls with the same reply
 * shape meet in the shared operations near the end, whose templates take their settings from the
 * private constants. The fetch wrappers cover the other direction, sending on a router the caller
 * supplies. Models are incomplete types here, so code that instantiates a template must include
 * the record's header first.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "src/network/decoding_settings.h"
#include "src/network/reply_callbacks.h"
#include "src/network/reply_decoding.h"

namespace app {

// The reply models, declared here only: each lives in its subsystem's folder, and a caller
// includes the ones it reads, so a change to one model rebuilds only its own readers.
// src/account/
struct NotificationTimeDataModel;
struct ScreeningDataModel;
struct SettingsDataModel;
// src/adverse_events/
struct AddSideEffectModel;
struct SideEffectsModel;
// src/diaries/
struct MyDiaryDataModel;
struct MyNotesDataModel;
struct PhotoDiaryDataModel;
// src/enrolment/
struct ApprovalDataModel;
struct ConsentDataModel;
struct PhotoSubmissionDataModel;
struct ScreenQuesDataModel;
struct StudyDataModel;
struct StudyDescriptionDataModel;
// src/health/
struct DataModel;
struct EnvironmentFactorData;
struct HealthDaysHeldModel;
struct LabDataModel;
struct SleepDataModel;
// src/home/
struct CalendarDataModel;
struct FlareTaskListDataModel;
struct SaveUserTaskModel;
struct StudyTeamListDataModel;
struct TaskListDataModel;
// src/medications/
struct MedicationDataModel;
struct MedicationTypeModel;
struct SearchDataModel;
struct StudyDrugLogListingModel;
// src/messages/
struct NotificationsDataModel;
struct SupportDataModel;
// src/network/
struct ForgotPassModel;
struct SuccessModel;
// src/photographs/
struct HeadAreaEstimationDataModel;
struct PhotographDataModel;
// src/questionnaires/
struct MedHistorySurveyDataModel;
struct MedicationSurveyDataModel;
// src/signin/
struct OTPSuccessModel;
struct ResendOTPModel;
struct SentOTPModel;
struct SignupSuccessModel;
// src/surveys/
struct EczemaSurveyDataModel;
struct SurveyDataModel;

// Used by reference only, so the incomplete type is enough here. The fetch wrappers take the
// router non-const and hold no ownership of it through their signature.
class Router;
// An incomplete type may be the return type of a declaration, even inside std::optional. Code that
// defines or calls one of the route functions needs the whole type and includes
// src/network/web_api_type.h for it, as the appointment source does.
class WebApiType;

// Turns what a router completion delivers (body, response, failure) into the call's model, the
// error envelope or a text. One operation per catalogue call whose reply a screen reads; each
// calls back exactly once, synchronously on the caller's thread, except the upload reply
// without a body (later, on the main loop). Nothing is kept between calls, so every operation
// is static; the response is never read. Debug lines name the reply and its size, never its
// contents.
class DataViewModel {
 public:
  // Sign-in and registration.
  static void decodeLogin(const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                          const ModelCallback<SuccessModel>& callback);
  static void decodeSignUp(const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                           const ModelCallback<SignupSuccessModel>& callback);
  static void decodeVerifyOTP(const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                              const ModelCallback<OTPSuccessModel>& callback);
  // Decoded by decodeAcknowledgement, exactly as decodeSaveUserTask is, so an edit to
  // acknowledgementSettings made for one of the two calls changes the other as well.
  static void decodeResendOTP(const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                              const ModelCallback<ResendOTPModel>& callback);
  static void decodeSaveUserTask(const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                                 const ModelCallback<SaveUserTaskModel>& callback);
  static void decodeForgotPassword(const ReplyBody& body, const ReplyResponse& response,
                                   const ReplyFailure& failure, const ModelCallback<ForgotPassModel>& callback);
  static void decodeSendOTP(const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                            const ModelCallback<SentOTPModel>& callback);
  static void decodeLogout(const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                           const LogoutCallback& callback);

  // Enrolment.
  static void decodeStudyList(const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                              const ModelCallback<StudyDataModel>& callback);
  static void decodeScreeningQuestion(const ReplyBody& body, const ReplyResponse& response,
                                      const ReplyFailure& failure, const ModelCallback<ScreenQuesDataModel>& callback);
  static void decodeConsentForm(const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                                const ModelCallback<StudyDescriptionDataModel>& callback);
  // ConsentDataModel is the result of several save replies, among them part images, survey images
  // and withdrawal. Receiving one therefore says that a save was answered, not that a consent was
  // stored; only the operation called tells which.
  static void decodeConsentSaveReply(const ReplyBody& body, const ReplyResponse& response,
                                     const ReplyFailure& failure, const ModelCallback<ConsentDataModel>& callback);
  static void decodeBodyPartList(const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                                 const ModelCallback<PhotoSubmissionDataModel>& callback);
  // An image reply, yet it goes through decodeStatusReply and not decodeUploadReply. With no body
  // its callback therefore runs before this returns, whereas the photograph uploads answer that
  // case in a later turn.
  static void decodePartImageReply(const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                                   const ModelCallback<ConsentDataModel>& callback);
  static void decodeApproval(const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                             const ModelCallback<ApprovalDataModel>& callback);

  // Home, calendar and study team.
  static void decodeTaskList(const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                             const ModelCallback<TaskListDataModel>& callback);
  // The flare list and the ordinary task list are not interchangeable: this one accepts a reply
  // whose "data" is a list, while decodeTaskList keeps the default test, which wants an object.
  // Each has its own model for the same reason.
  static void decodeFlareTaskList(const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                                  const ModelCallback<FlareTaskListDataModel>& callback);
  static void decodeStudyTeamList(const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                                  const ModelCallback<StudyTeamListDataModel>& callback);
  // ForgotPassModel serves as the result of many short replies besides the password reset:
  // appointments, medication updates, side effects, notes and tickets. A change to that record
  // reaches all of them, so check those callers before altering its fields.
  static void decodeAppointmentReply(const ReplyBody& body, const ReplyResponse& response,
                                     const ReplyFailure& failure, const ModelCallback<ForgotPassModel>& callback);

  // Photographs and gallery.
  static void decodeBodyImages(const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                               const ModelCallback<PhotographDataModel>& callback);
  static void decodeFlareBodyImages(const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                                    const ModelCallback<PhotographDataModel>& callback);
  static void decodeSurveyImageReply(const ReplyBody& body, const ReplyResponse& response,
                                     const ReplyFailure& failure, const ModelCallback<ConsentDataModel>& callback);
  static void decodeFlareSurveyImageReply(const ReplyBody& body, const ReplyResponse& response,
                                          const ReplyFailure& failure, const ModelCallback<ConsentDataModel>& callback);
  static void decodeEstimationArea(const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                                   const ModelCallback<HeadAreaEstimationDataModel>& callback);
  static void decodeAffectedImageReply(const ReplyBody& body, const ReplyResponse& response,
                                       const ReplyFailure& failure, const ModelCallback<ConsentDataModel>& callback);
  static void decodeGalleryImageReply(const ReplyBody& body, const ReplyResponse& response,
                                      const ReplyFailure& failure, const ModelCallback<ConsentDataModel>& callback);
  static void passStudyImageData(const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                                 const RawCallback& callback);
  // Like the other pass operations it takes a RawCallback and names no record, so whoever receives
  // the bytes has to make sense of them; an error body is not turned into an envelope on the way.
  static void passSurveyImageData(const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                                  const RawCallback& callback);
  static void passAffectedAreaImageData(const ReplyBody& body, const ReplyResponse& response,
                                        const ReplyFailure& failure, const RawCallback& callback);
  // Takes a RawCallback although the weeks and statuses are not a picture: no record type is
  // involved, and the receiver parses the bytes itself. passMonthPhotosData works on the same
  // terms.
  static void passWeeksAndStatusData(const ReplyBody& body, const ReplyResponse& response,
                                     const ReplyFailure& failure, const RawCallback& callback);
  static void passMonthPhotosData(const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                                  const RawCallback& callback);

  // Surveys and questionnaires.
  static void decodeSurveyList(const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                               const ModelCallback<EczemaSurveyDataModel>& callback);
  static void decodeSurveyAnswerReply(const ReplyBody& body, const ReplyResponse& response,
                                      const ReplyFailure& failure, const ModelCallback<SurveyDataModel>& callback);
  // Shares decodeSurveyAnswer with the ordinary survey, so both yield a SurveyDataModel under the
  // same rules. The entry points stay separate because there is one for each catalogue call.
  static void decodeFlareSurveyAnswerReply(const ReplyBody& body, const ReplyResponse& response,
                                           const ReplyFailure& failure, const ModelCallback<SurveyDataModel>& callback);
  static void decodeMedicationAnswerReply(const ReplyBody& body, const ReplyResponse& response,
                                          const ReplyFailure& failure,
                                          const ModelCallback<MedicationSurveyDataModel>& callback);
  // The three medication answer operations differ in the call they answer, not in what they
  // deliver: all yield a MedicationSurveyDataModel, so one callback can serve any of them.
  static void decodeNewMedicationAnswerReply(const ReplyBody& body, const ReplyResponse& response,
                                             const ReplyFailure& failure,
                                             const ModelCallback<MedicationSurveyDataModel>& callback);
  static void decodeFlareMedicationAnswerReply(const ReplyBody& body, const ReplyResponse& response,
                                               const ReplyFailure& failure,
                                               const ModelCallback<MedicationSurveyDataModel>& callback);
  static void decodeMedicalHistoryQuestion(const ReplyBody& body, const ReplyResponse& response,
                                           const ReplyFailure& failure,
                                           const ModelCallback<MedHistorySurveyDataModel>& callback);

  // Medications and the study-drug log.
  static void decodeMedicationUpdateReply(const ReplyBody& body, const ReplyResponse& response,
                                          const ReplyFailure& failure, const ModelCallback<ForgotPassModel>& callback);
  static void decodeMedicationTypes(const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                                    const ModelCallback<MedicationTypeModel>& callback);
  static void decodeMedicines(const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                              const ModelCallback<SearchDataModel>& callback);
  static void decodeDrugLog(const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                            const ModelCallback<StudyDrugLogListingModel>& callback);
  static void decodeDrugLogSaveReply(const ReplyBody& body, const ReplyResponse& response,
                                     const ReplyFailure& failure, const MessageCallback& callback);

  // Adverse events.
  static void decodeSideEffectReply(const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                                    const ModelCallback<ForgotPassModel>& callback);
  static void decodeSideEffectQuestion(const ReplyBody& body, const ReplyResponse& response,
                                       const ReplyFailure& failure, const ModelCallback<AddSideEffectModel>& callback);
  // Delivers the same AddSideEffectModel as decodeSideEffectQuestion, so a screen can show a first
  // question and a follow-up from one kind of result.
  static void decodeSideEffectFollowUpQuestion(const ReplyBody& body, const ReplyResponse& response,
                                               const ReplyFailure& failure,
                                               const ModelCallback<AddSideEffectModel>& callback);

  // Diaries.
  static void decodeVoiceNotes(const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                               const ModelCallback<MyDiaryDataModel>& callback);
  static void decodeFlareVoiceNotes(const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                                    const ModelCallback<MyDiaryDataModel>& callback);
  // Does more than decode: a list that was read is first told to notesListed and only then given
  // to the caller. Calling decodeListReply directly for notes would skip that step and leave
  // things in doubt unsettled.
  static void decodeTextNotes(const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                              const ModelCallback<MyNotesDataModel>& callback);
  static void decodeTextNoteReply(const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                                  const ModelCallback<ForgotPassModel>& callback);
  static void decodePhotoDiaryReply(const ReplyBody& body, const ReplyResponse& response,
                                    const ReplyFailure& failure, const ModelCallback<ForgotPassModel>& callback);
  static void decodeVoiceUploadReply(const ReplyBody& body, const ReplyResponse& response,
                                     const ReplyFailure& failure, const ModelCallback<ForgotPassModel>& callback);
  static void decodePhotoDiary(const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                               const ModelCallback<PhotoDiaryDataModel>& callback);
  static void passPhotoDiaryImageData(const ReplyBody& body, const ReplyResponse& response,
                                      const ReplyFailure& failure, const RawCallback& callback);

  // Health data and environment.
  static void decodeAppleHealthInfo(const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                                    const ModelCallback<DataModel>& callback);
  // The one operation of this class that answers through an ErrorDictionaryCallback. The shared
  // templates below take a ModelCallback, so check the two types in reply_callbacks.h before
  // moving this call onto one of them.
  static void decodeSleepInfo(const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                              const ErrorDictionaryCallback<SleepDataModel>& callback);
  static void decodeHealthDaysHeld(const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                                   const ModelCallback<HealthDaysHeldModel>& callback);
  static void decodeEnvironmentFactors(const ReplyBody& body, const ReplyResponse& response,
                                       const ReplyFailure& failure,
                                       const ModelCallback<EnvironmentFactorData>& callback);

  // Messages, support and account.
  static void decodeNotifications(const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                                  const ModelCallback<NotificationsDataModel>& callback);
  static void decodeTicketReply(const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                                const ModelCallback<ForgotPassModel>& callback);
  static void passAttachmentData(const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                                 const RawCallback& callback);
  static void decodeAccountSettings(const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                                    const ModelCallback<SettingsDataModel>& callback);
  static void decodeNotificationSchedule(const ReplyBody& body, const ReplyResponse& response,
                                         const ReplyFailure& failure,
                                         const ModelCallback<NotificationTimeDataModel>& callback);
  // Yields the same model as decodeNotificationSchedule but under different rules: this is a save
  // reply, where "data" is looked at before "error", while reading the schedule keeps the default
  // order. Do not merge the two because their signatures match.
  static void decodeAddNotificationSchedule(const ReplyBody& body, const ReplyResponse& response,
                                            const ReplyFailure& failure,
                                            const ModelCallback<NotificationTimeDataModel>& callback);
  static void decodeScreeningReview(const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                                    const ModelCallback<ScreeningDataModel>& callback);
  static void decodeWithdrawalReply(const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                                    const ModelCallback<ConsentDataModel>& callback);

  // The selected study's appointments: none without a selected study whose id is a whole number,
  // since another study's data must never be fetched in its place.
  static std::optional<WebApiType> appointmentListRoute();
  // A list reply decoded with logsReply set, so it uses loggedListReplySettings. Its "data" has to
  // be a list, as with the other list replies.
  static void decodeAppointmentList(const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                                    const ModelCallback<CalendarDataModel>& callback);
  // The participant's support tickets.
  static WebApiType ticketListRoute(std::int64_t userId);
  // Returns a plain route, not an optional one, so the caller has no case without a route to
  // handle, unlike with appointmentListRoute and sideEffectListRoute. No fetch wrapper is declared
  // for it in this class, so the caller sends the route itself.
  static WebApiType photoDiaryListRoute(std::int64_t userId);
  static void decodeTicketList(const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                               const ModelCallback<SupportDataModel>& callback);
  // The participant's adverse events in the selected study: none without one.
  static std::optional<WebApiType> sideEffectListRoute(std::int64_t patientId);
  static void decodeSideEffectList(const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                                   const ModelCallback<SideEffectsModel>& callback);

  // Request wrappers: each sends its call on `router` at once and returns; the callback comes
  // later on the main loop, also when the call cannot be sent for want of a selected study.
  // Screens hand them to `requestForScreen`, which gives them a new router.
  static void fetchAppointmentList(const ModelCallback<CalendarDataModel>& callback, Router& router);
  static void fetchTicketList(std::int64_t userId, const ModelCallback<SupportDataModel>& callback, Router& router);
  // The route this list needs may be missing, since sideEffectListRoute gives none without a
  // selected study. Even then the callback is owed to the screen, and it comes later, not before
  // this returns.
  static void fetchSideEffectList(std::int64_t patientId, const ModelCallback<SideEffectsModel>& callback,
                                  Router& router);
  // The only operation of this class that mentions LabDataModel; there is no separate decode entry
  // point for lab data to pair with a route.
  static void fetchLabDataList(std::int64_t patientId, const ModelCallback<LabDataModel>& callback, Router& router);
  // The study is the caller's argument, as text, whereas fetchAppointmentList takes none and
  // depends on the stored selection. The caller is thus responsible for naming the right study
  // here.
  static void fetchTakenMedication(const std::string& studyId, const ModelCallback<MedicationDataModel>& callback,
                                   Router& router);

  // Shared operations behind the entry points.

  // Save replies: the model when "data" is an object, checked before "error".
  template <typename Model>
  static void decodeStatusReply(const ReplyBody& body, const ReplyFailure& failure,
                                const ModelCallback<Model>& callback) {
    // The order matters for a reply that carries both keys: {"data": {}, "error": {}} gives the
    // model, because "data" is tested first. With "data" null or a list the object test does not
    // hold, and no model comes from it.
    decodeReply(statusReplySettings, body, failure, callback);
  }
  // Replies whose "data" is a list.
  template <typename Model>
  static void decodeListReply(const ReplyBody& body, const ReplyFailure& failure, const ModelCallback<Model>& callback,
                              bool logsReply = false) {
    // logsReply changes what is logged, never what is accepted: the two constants differ only in
    // their echo, and both want "data" to be a list. The conditional picks one of two static
    // objects of the same type, so nothing is copied.
    decodeReply(logsReply ? loggedListReplySettings : listReplySettings, body, failure, callback);
  }
  // Replies whose "data" lists things a form may hold in doubt: `listed` hears of every such list,
  // whoever read it, before the caller does.
  template <typename Model>
  static void decodeListOfFormThings(const ReplyBody& body, const ReplyFailure& failure,
                                     const ModelCallback<Model>& callback, void (*listed)(const Model&),
                                     bool logsReply = false) {
    // The telling is wrapped around the callback because the decoded model is available only
    // there; decodeListReply itself returns nothing. Failures pass through the same wrapper, so
    // the caller hears of them just as it would without it.
    decodeListReply<Model>(body, failure, tellingListed(callback, listed), logsReply);
  }
  // `callback`, after the things in doubt are told what a list read shows (`listed`).
  template <typename Model>
  static ModelCallback<Model> tellingListed(ModelCallback<Model> callback, void (*listed)(const Model&)) {
    // The closure owns its copy of the callback, so it stays usable after this function has
    // returned and the caller's own object is gone. `listed` is a bare function pointer that is
    // called without a check, so it must not be null.
    return [callback = std::move(callback), listed](std::optional<Model> model, std::optional<FailureModel> envelope,
                                                    std::optional<std::string> text) {
      // Only a decoded model counts as a list that was read. With an envelope or a text instead,
      // `listed` is not called, so a failed request settles nothing. The test is for the model's
      // presence, not its content: a model with no entries is still told.
      if (model) listed(*model);
      // Has to stay after `listed`, because the model is moved from here. The order also means
      // that a caller which looks at the things in doubt from inside its callback finds them
      // already updated. The three values go on unchanged.
      callback(std::move(model), std::move(envelope), std::move(text));
    };
  }
  // Resend-code and save-task acknowledgements.
  template <typename Model>
  static void decodeAcknowledgement(const ReplyBody& body, const ReplyFailure& failure,
                                    const ModelCallback<Model>& callback) {
    // Kept apart from decodeStatusReply because the rules differ: an acknowledgement keeps the
    // default order of "data" and "error" and has its own choices for the fallback, the failure
    // text and a missing body.
    decodeReply(acknowledgementSettings, body, failure, callback);
  }
  // Takes no ReplyResponse, like the other shared operations: the entry points leave that
  // parameter unnamed and pass on body and failure only.
  static void decodeSurveyAnswer(const ReplyBody& body, const ReplyFailure& failure,
                                 const ModelCallback<SurveyDataModel>& callback);
  // The label is the only thing the two voice note lists differ in. It is a view, not a copy, so
  // the text behind it must last until the call returns; the string literals passed by the entry
  // points do.
  static void decodeVoiceNoteList(const ReplyBody& body, const ReplyFailure& failure,
                                  const ModelCallback<MyDiaryDataModel>& callback, std::string_view label);
  static void decodePhotographReply(const ReplyBody& body, const ReplyFailure& failure,
                                    const ModelCallback<PhotographDataModel>& callback);
  static void decodeMedicationQuestionReply(const ReplyBody& body, const ReplyFailure& failure,
                                            const ModelCallback<MedicationSurveyDataModel>& callback);
  static void decodeTakenMedication(const ReplyBody& body, const ReplyFailure& failure,
                                    const ModelCallback<MedicationDataModel>& callback);
  // Photograph uploads. Without a body the callback comes in a later turn of the main loop; the
  // screen that sent takes its own loading indicator away.
  static void decodeUploadReply(const ReplyBody& body, const ReplyFailure& failure,
                                const ModelCallback<ConsentDataModel>& callback);
  // Both arguments are references, while the callback runs in a later turn of the main loop.
  // Whatever is deferred needs its own copies, since the caller's objects may be gone by then.
  static void reportMissingUploadReply(const ModelCallback<ConsentDataModel>& callback, const ReplyFailure& failure);
  // Files: the body as it came, unread, even when empty.
  static void passRawReply(const ReplyBody& body, const ReplyFailure& failure, const RawCallback& callback);

 private:
  // For replies to a save. No dataTest is set, so the default applies and "data" has to be an
  // object. Designated initializers must follow the order in which DecodingSettings declares its
  // fields, so a new one cannot simply be appended here.
  static constexpr DecodingSettings statusReplySettings{
      .label = "Save reply",
      .order = DecodingSettings::Order::dataFirst,
      .fallback = DecodingSettings::Fallback::noDataOrUnexpected,
      .logsFailure = true,
  };
  // Every field left out keeps its default, so a changed default in DecodingSettings reaches the
  // list replies without any edit here. The array test is what sets these apart from replies with
  // an object in "data".
  static constexpr DecodingSettings listReplySettings{
      .label = "List reply",
      .dataTest = DecodingSettings::DataTest::array,
  };
  // Must agree with listReplySettings in everything but the echo. A rule changed in only one of
  // them would make the logsReply argument alter how a reply is decoded.
  static constexpr DecodingSettings loggedListReplySettings{
      .label = "List reply",
      .echo = DecodingSettings::Echo::reply,
      .dataTest = DecodingSettings::DataTest::array,
  };
  // Data first and with failures logged, like statusReplySettings, but it also echoes the reply,
  // uses the debug failure text and leaves the fallback at its default. Using one for the other
  // would change what a failed save tells the screen.
  static constexpr DecodingSettings answerReplySettings{
      .label = "Answer reply",
      .echo = DecodingSettings::Echo::reply,
      .order = DecodingSettings::Order::dataFirst,
      .failureText = DecodingSettings::FailureText::debug,
      .logsFailure = true,
  };
  // Of the settings in this class, the only ones that choose how a missing body is worded. A call
  // moved from here to another constant would report an absent reply with a different text.
  static constexpr DecodingSettings acknowledgementSettings{
      .label = "Acknowledgement",
      .fallback = DecodingSettings::Fallback::routerText,
      .failureText = DecodingSettings::FailureText::debug,
      .absentBodyText = DecodingSettings::AbsentBodyText::optionalRendering,
  };
};

}  // namespace app
