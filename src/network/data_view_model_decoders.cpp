// The decoding entry points of the sign-in, enrolment, home, survey, diary, health-day and account calls.
#include "src/network/records/notification_time_data_model.h"
#include "src/network/records/screening_data_model.h"
#include "src/network/records/settings_data_model.h"
#include "src/network/records/my_diary_data_model.h"
#include "src/network/records/my_notes_data_model.h"
#include "src/network/records/approval_data_model.h"
#include "src/network/records/consent_data_model.h"
#include "src/network/records/photo_submission_data_model.h"
#include "src/network/records/screen_ques_data_model.h"
#include "src/network/records/study_data_model.h"
#include "src/network/records/study_description_data_model.h"
#include "src/network/records/save_user_task_model.h"
#include "src/network/records/study_team_list_data_model.h"
#include "src/network/records/task_list_data_model.h"
#include "src/network/records/notifications_data_model.h"
#include "src/network/records/health_days_held_model.h"
#include "src/network/data_view_model.h"
#include "src/network/listed_things.h"
#include "src/network/records/forgot_pass_model.h"
#include "src/network/records/success_model.h"
#include "src/network/records/otp_success_model.h"
#include "src/network/records/resend_otp_model.h"
#include "src/network/records/sent_otp_model.h"
#include "src/network/records/signup_success_model.h"
#include "src/network/records/eczema_survey_data_model.h"
#include "src/network/records/survey_data_model.h"

namespace app {
namespace {

using Settings = DecodingSettings;

}  // namespace

void DataViewModel::decodeLogin(const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
                                const ModelCallback<SuccessModel>& callback) {
  // ErrorTest::present is chosen by no other decoder in this file, so sign-in judges "error" by
  // its own rule. Being static constexpr, the settings are built at compile time and shared by all
  // calls; that works because every value, the label included, is a constant.
  static constexpr Settings settings{
      .label = "Sign-in reply", .echo = Settings::Echo::reply, .errorTest = Settings::ErrorTest::present};
  decodeReply(settings, body, failure, callback);
}

void DataViewModel::decodeSignUp(const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
                                 const ModelCallback<SignupSuccessModel>& callback) {
  // Registration alone in this file asks for Decoding::lenient. Without it SignupSuccessModel
  // would be decoded by the default rule, and a reply that only the lenient one accepts would
  // reach the screen as a failure.
  static constexpr Settings settings{
      .label = "Registration reply", .echo = Settings::Echo::reply, .decoding = Settings::Decoding::lenient};
  decodeReply(settings, body, failure, callback);
}

void DataViewModel::decodeVerifyOTP(const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
                                    const ModelCallback<OTPSuccessModel>& callback) {
  // The same fallback and failure text as the acknowledgements, but without their wording for an
  // absent body. That one difference is why this call is not simply passed to
  // decodeAcknowledgement.
  static constexpr Settings settings{.label = "Code verification reply",
                                     .fallback = Settings::Fallback::routerText,
                                     .failureText = Settings::FailureText::debug};
  decodeReply(settings, body, failure, callback);
}

void DataViewModel::decodeResendOTP(const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
                                    const ModelCallback<ResendOTPModel>& callback) {
  // The model type is deduced from the callback, so no template argument is needed. The record's
  // header must be included above, since the header of the class only declares ResendOTPModel.
  decodeAcknowledgement(body, failure, callback);
}

void DataViewModel::decodeSaveUserTask(const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
                                       const ModelCallback<SaveUserTaskModel>& callback) {
  decodeAcknowledgement(body, failure, callback);
}

void DataViewModel::decodeForgotPassword(const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
                                         const ModelCallback<ForgotPassModel>& callback) {
  // Shares ForgotPassModel with the appointment and note replies but not their settings: those go
  // through decodeStatusReply, which tests "data" first, while the password reset keeps the
  // default order.
  static constexpr Settings settings{.label = "Password reset reply", .failureText = Settings::FailureText::debug};
  decodeReply(settings, body, failure, callback);
}

void DataViewModel::decodeSendOTP(const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
                                  const ModelCallback<SentOTPModel>& callback) {
  // Falls back to the router's text as the resend call does, yet keeps the default failure text
  // where the resend uses the debug one. First and repeated codes can therefore word the same
  // failure differently.
  static constexpr Settings settings{.label = "Send code reply", .fallback = Settings::Fallback::routerText};
  decodeReply(settings, body, failure, callback);
}

void DataViewModel::decodeStudyList(const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
                                    const ModelCallback<StudyDataModel>& callback) {
  // "data" has to be a list of studies, so {"data": {}} yields no model. The fallback picked here
  // has a rule of its own for just that case, an object where the list belongs; no other decoder
  // in this file uses it.
  static constexpr Settings settings{.label = "Study list reply",
                                     .dataTest = Settings::DataTest::array,
                                     .fallback = Settings::Fallback::routerTextIfDataObject,
                                     .failureText = Settings::FailureText::debug};
  decodeReply(settings, body, failure, callback);
}

void DataViewModel::decodeScreeningQuestion(const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
                                            const ModelCallback<ScreenQuesDataModel>& callback) {
  // Tests "data" before "error", so a reply with both still yields the question. Its remaining
  // choices match answerReplySettings except for the echo, which is left out here.
  static constexpr Settings settings{.label = "Screening question reply",
                                     .order = Settings::Order::dataFirst,
                                     .failureText = Settings::FailureText::debug,
                                     .logsFailure = true};
  decodeReply(settings, body, failure, callback);
}

void DataViewModel::decodeConsentForm(const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
                                      const ModelCallback<StudyDescriptionDataModel>& callback) {
  static constexpr Settings settings{.label = "Consent form reply", .failureText = Settings::FailureText::debug};
  decodeReply(settings, body, failure, callback);
}

void DataViewModel::decodeConsentSaveReply(const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
                                           const ModelCallback<ConsentDataModel>& callback) {
  // The result type comes from the callback, and statusReplySettings does the rest. Saves of this
  // kind have no label of their own: in the log they all appear as "Save reply".
  decodeStatusReply(body, failure, callback);
}

void DataViewModel::decodeBodyPartList(const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
                                       const ModelCallback<PhotoSubmissionDataModel>& callback) {
  // Sets nothing but the label, so the list of body parts follows the defaults throughout. Despite
  // its name it expects an object in "data", not a bare list, and decodeListReply would not fit
  // it.
  static constexpr Settings settings{.label = "Body part list reply"};
  decodeReply(settings, body, failure, callback);
}

void DataViewModel::decodePartImageReply(const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
                                         const ModelCallback<ConsentDataModel>& callback) {
  decodeStatusReply(body, failure, callback);
}

void DataViewModel::decodeApproval(const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
                                   const ModelCallback<ApprovalDataModel>& callback) {
  static constexpr Settings settings{.label = "Approval reply"};
  decodeReply(settings, body, failure, callback);
}

void DataViewModel::decodeTaskList(const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
                                   const ModelCallback<TaskListDataModel>& callback) {
  // Leaves dataTest at its default, so the tasks have to come inside an object. A bare list, which
  // the flare call below expects, gives no model here.
  static constexpr Settings settings{
      .label = "TASK LIST", .echo = Settings::Echo::reply, .fallback = Settings::Fallback::noDataOrUnexpected};
  decodeReply(settings, body, failure, callback);
}

void DataViewModel::decodeFlareTaskList(const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
                                        const ModelCallback<FlareTaskListDataModel>& callback) {
  // Differs from the task list settings above in its label and in the array test: {"data": []} has
  // the right shape here and the wrong one there. The echo and the fallback are the same and are
  // best changed together.
  static constexpr Settings settings{.label = "FLARE TASK LIST",
                                     .echo = Settings::Echo::reply,
                                     .dataTest = Settings::DataTest::array,
                                     .fallback = Settings::Fallback::noDataOrUnexpected};
  decodeReply(settings, body, failure, callback);
}

void DataViewModel::decodeStudyTeamList(const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
                                        const ModelCallback<StudyTeamListDataModel>& callback) {
  decodeListReply(body, failure, callback);
}

void DataViewModel::decodeAppointmentReply(const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
                                           const ModelCallback<ForgotPassModel>& callback) {
  decodeStatusReply(body, failure, callback);
}

void DataViewModel::decodeSurveyList(const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
                                     const ModelCallback<EczemaSurveyDataModel>& callback) {
  static constexpr Settings settings{.label = "Survey list reply"};
  decodeReply(settings, body, failure, callback);
}

void DataViewModel::decodeSurveyAnswerReply(const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
                                            const ModelCallback<SurveyDataModel>& callback) {
  // Adds nothing of its own; a rule meant for one kind of survey only would have to be set here or
  // in the flare counterpart, not in decodeSurveyAnswer, which both share.
  decodeSurveyAnswer(body, failure, callback);
}

void DataViewModel::decodeFlareSurveyAnswerReply(const ReplyBody& body, const ReplyResponse&,
                                                 const ReplyFailure& failure,
                                                 const ModelCallback<SurveyDataModel>& callback) {
  decodeSurveyAnswer(body, failure, callback);
}

void DataViewModel::decodeSurveyAnswer(const ReplyBody& body, const ReplyFailure& failure,
                                       const ModelCallback<SurveyDataModel>& callback) {
  // Uses the class constant, not local settings, so both survey answers appear in the log under
  // the one label "Answer reply".
  decodeReply(answerReplySettings, body, failure, callback);
}

void DataViewModel::decodeVoiceNotes(const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
                                     const ModelCallback<MyDiaryDataModel>& callback) {
  decodeVoiceNoteList(body, failure, callback, "Voice Diary List");
}

void DataViewModel::decodeFlareVoiceNotes(const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
                                          const ModelCallback<MyDiaryDataModel>& callback) {
  decodeVoiceNoteList(body, failure, callback, "Flare Voice Diary List");
}

void DataViewModel::decodeVoiceNoteList(const ReplyBody& body, const ReplyFailure& failure,
                                        const ModelCallback<MyDiaryDataModel>& callback, std::string_view label) {
  // Not static constexpr like the others, because the label is a parameter: a static object would
  // keep the label of the first call, and flare lists would then be logged as ordinary ones. A
  // local is enough, since decodeReply is done with it when it returns.
  const Settings settings{.label = label, .echo = Settings::Echo::reply, .dataTest = Settings::DataTest::array};
  decodeReply(settings, body, failure, callback);
}

void DataViewModel::decodeHealthDaysHeld(const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
                                         const ModelCallback<HealthDaysHeldModel>& callback) {
  // A list reply without the echo, since logsReply is left at false. The things in doubt are not
  // told of it either, unlike with the text notes below.
  decodeListReply(body, failure, callback);
}

void DataViewModel::decodeTextNotes(const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
                                    const ModelCallback<MyNotesDataModel>& callback) {
  // `notesListed` comes from listed_things.h and hears of the notes before the callback does. Its
  // parameter type has to match the callback's model, because the template deduces Model from both
  // arguments.
  decodeListOfFormThings(body, failure, callback, &notesListed);
}

void DataViewModel::decodeTextNoteReply(const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
                                        const ModelCallback<ForgotPassModel>& callback) {
  decodeStatusReply(body, failure, callback);
}

void DataViewModel::decodeNotifications(const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
                                        const ModelCallback<NotificationsDataModel>& callback) {
  static constexpr Settings settings{.label = "Notification list reply"};
  decodeReply(settings, body, failure, callback);
}

void DataViewModel::decodeAccountSettings(const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
                                          const ModelCallback<SettingsDataModel>& callback) {
  // Falls back to the router's text, which the other account calls here do not ask for. The echo
  // logs that a reply came and its size.
  static constexpr Settings settings{
      .label = "Settings reply", .echo = Settings::Echo::reply, .fallback = Settings::Fallback::routerText};
  decodeReply(settings, body, failure, callback);
}

void DataViewModel::decodeNotificationSchedule(const ReplyBody& body, const ReplyResponse&,
                                               const ReplyFailure& failure,
                                               const ModelCallback<NotificationTimeDataModel>& callback) {
  // Keeps the default order of "data" and "error", unlike the call below that adds a schedule.
  static constexpr Settings settings{.label = "Notification schedule reply",
                                     .failureText = Settings::FailureText::debug};
  decodeReply(settings, body, failure, callback);
}

void DataViewModel::decodeAddNotificationSchedule(const ReplyBody& body, const ReplyResponse&,
                                                  const ReplyFailure& failure,
                                                  const ModelCallback<NotificationTimeDataModel>& callback) {
  // Goes through the save rules although the model is the one the schedule is read with: a reply
  // that holds both the schedule object and an "error" counts as saved.
  decodeStatusReply(body, failure, callback);
}

void DataViewModel::decodeScreeningReview(const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
                                          const ModelCallback<ScreeningDataModel>& callback) {
  // The rules of statusReplySettings with a list in place of an object: data first, the same
  // fallback, failures logged. Passing this call to decodeStatusReply would reject the very
  // replies it expects, and decodeListReply would lose the order and the logging.
  static constexpr Settings settings{.label = "Screening review reply",
                                     .order = Settings::Order::dataFirst,
                                     .dataTest = Settings::DataTest::array,
                                     .fallback = Settings::Fallback::noDataOrUnexpected,
                                     .logsFailure = true};
  decodeReply(settings, body, failure, callback);
}

}  // namespace app
