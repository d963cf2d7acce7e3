/*
 * Gives tests one way to decode a reply by the name of its catalogue case: the name finds a Run,
 * which takes a reply body and a failure and returns an Outcome. Where the decoder's shape allows,
 * run wraps the DataViewModel function directly; the others are written out as lambdas that fit
 * the decoder's own arguments. Each of those lambdas collects into a local Outcome through a
 * callback and returns it at once, so the decoder has to call back before it returns.
 */
#pragma once

// The decoding operation of every catalogue case whose reply the app decodes, by case name:
// the reply fixtures and the study server's replies are both read through it.
#include <map>
#include <string>

#include "src/network/data_view_model.h"
#include "src/network/records/add_side_effect_model.h"
#include "src/network/records/approval_data_model.h"
#include "src/network/records/calendar_data_model.h"
#include "src/network/records/consent_data_model.h"
#include "src/network/records/data_model.h"
#include "src/network/records/eczema_survey_data_model.h"
#include "src/network/records/environment_factor_data.h"
#include "src/network/records/forgot_pass_model.h"
#include "src/network/records/head_area_estimation_data_model.h"
#include "src/network/records/health_days_held_model.h"
#include "src/network/records/lab_data_model.h"
#include "src/network/records/med_history_survey_data_model.h"
#include "src/network/records/medication_data_model.h"
#include "src/network/records/medication_survey_data_model.h"
#include "src/network/records/medication_type_model.h"
#include "src/network/records/my_diary_data_model.h"
#include "src/network/records/my_notes_data_model.h"
#include "src/network/records/notification_time_data_model.h"
#include "src/network/records/notifications_data_model.h"
#include "src/network/records/otp_success_model.h"
#include "src/network/records/photo_diary_data_model.h"
#include "src/network/records/photo_submission_data_model.h"
#include "src/network/records/photograph_data_model.h"
#include "src/network/records/resend_otp_model.h"
#include "src/network/records/save_user_task_model.h"
#include "src/network/records/screen_ques_data_model.h"
#include "src/network/records/screening_data_model.h"
#include "src/network/records/search_data_model.h"
#include "src/network/records/sent_otp_model.h"
#include "src/network/records/settings_data_model.h"
#include "src/network/records/side_effects_model.h"
#include "src/network/records/signup_success_model.h"
#include "src/network/records/sleep_data_model.h"
#include "src/network/records/study_data_model.h"
#include "src/network/records/study_description_data_model.h"
#include "src/network/records/study_drug_log_listing_model.h"
#include "src/network/records/study_team_list_data_model.h"
#include "src/network/records/success_model.h"
#include "src/network/records/support_data_model.h"
#include "src/network/records/survey_data_model.h"
#include "src/network/records/task_list_data_model.h"
#include "tests/src/network/data_view_model_outcome.h"

namespace app::decoding_test {

using DVM = DataViewModel;

// Written out because a logout yields a bare flag and not a record: the recorder fills the outcome
// and also hands the flag out, and the flag then has the last word on the kind.
inline Run runLogout() {
  return [](const ReplyBody& reply, const ReplyFailure& failure) {
    Outcome outcome;
    // Stays empty if no flag is delivered. An empty optional compared with true gives false, so
    // both a missing flag and a false one leave the kind as the recorder set it.
    std::optional<bool> flag;
    DVM::decodeLogout(reply, std::nullopt, failure, recorder<bool>(outcome, &flag));
    // The flag says the back end answered; the text comes with it by design.
    if (flag == true) outcome.kind = Outcome::Kind::model;
    return outcome;
  };
}

// Has a callback of its own because this decoder reports its error as a map of strings, from which
// the text must be picked by key.
inline Run runSleepInfo() {
  return [](const ReplyBody& reply, const ReplyFailure& failure) {
    Outcome outcome;
    DVM::decodeSleepInfo(reply, std::nullopt, failure,
                         [&](std::optional<SleepDataModel> model, std::optional<std::map<std::string, std::string>> e) {
                           // Counted, not just noted, so that a test can tell a callback that
                           // never came from one that came twice.
                           ++outcome.calls;
                           // The model decides alone: without one the kind is text, even when no
                           // error map came with it, and the outcome's text then keeps its initial
                           // value.
                           outcome.kind = model ? Outcome::Kind::model : Outcome::Kind::text;
                           // A map without the key "error" makes at throw std::out_of_range, so a
                           // changed error shape fails the test instead of passing with an empty
                           // text.
                           if (e) outcome.text = e->at("error");
                         });
    return outcome;
  };
}

// The decoding operation of every catalogue case whose reply is decoded.
inline const std::map<std::string, Run>& caseDecoders() {
  // Built once, on the first call, and shared by later callers through the const reference. Keys
  // must match the case names letter for letter, unusual spellings such as "GetAppleHeathInfo" and
  // "SaveEnvironmenFactors" included. If a name were entered twice, the map would keep one entry
  // and drop the other without an error, so check for the name before adding a case.
  static const std::map<std::string, Run> table = {
      {"UserAuthentication", run(&DVM::decodeLogin)},
      {"UserRegister", run(&DVM::decodeSignUp)},
      {"VerifyOTP", run(&DVM::decodeVerifyOTP)},
      {"NewPassword", run(&DVM::decodeForgotPassword)},
      {"FetchAllQuest", run(&DVM::decodeScreeningQuestion)},
      {"SentOTP", run(&DVM::decodeSendOTP)},
      {"SentConsentForm", run(&DVM::decodeConsentSaveReply)},
      {"SavePartImage", run(&DVM::decodePartImageReply)},
      {"SaveAffectedImage", run(&DVM::decodeAffectedImageReply)},
      {"SaveSurvey", run(&DVM::decodeSurveyAnswerReply)},
      {"SaveFlareSurvey", run(&DVM::decodeFlareSurveyAnswerReply)},
      {"SaveAppointment", run(&DVM::decodeAppointmentReply)},
      {"GetAppointmentList",
       [](const ReplyBody& reply, const ReplyFailure& failure) {
         Outcome outcome;
         // This decoder serves four lists: appointments, tickets, side effects and lab data. The
         // call names no record type; the recorder's template argument is what sets it, so a wrong
         // type there would decode the reply as another list's records. Appointments and tickets
         // also pass a final true.
         DVM::decodeListReply(reply, failure, recorder<CalendarDataModel>(outcome), true);
         return outcome;
       }},
      {"GetAppleHeathInfo", run(&DVM::decodeAppleHealthInfo)},
      {"GetSleepInfo", runSleepInfo()},
      {"GetVoiceNotesList", run(&DVM::decodeVoiceNotes)},
      {"GetFlareVoiceNotesList", run(&DVM::decodeFlareVoiceNotes)},
      {"SaveTextNote", run(&DVM::decodeTextNoteReply)},
      {"GetTextNote", run(&DVM::decodeTextNotes)},
      {"UpdateSettings", run(&DVM::decodeAccountSettings)},
      {"GetScreeningData", run(&DVM::decodeScreeningReview)},
      {"AllBodyImages", run(&DVM::decodeBodyImages)},
      {"AllFlareBodyImages", run(&DVM::decodeFlareBodyImages)},
      {"SaveSurveyImage", run(&DVM::decodeSurveyImageReply)},
      {"SaveFlareSurveyImage", run(&DVM::decodeFlareSurveyImageReply)},
      {"SaveEstimationArea", run(&DVM::decodeEstimationArea)},
      {"WithdrawalAccount", run(&DVM::decodeWithdrawalReply)},
      {"AddNotificationSchedule", run(&DVM::decodeAddNotificationSchedule)},
      {"CreateNewTicket", run(&DVM::decodeTicketReply)},
      {"FetchTicketList",
       [](const ReplyBody& reply, const ReplyFailure& failure) {
         Outcome outcome;
         // Passes the final true as the appointment list does; dropping it would silently fall
         // back to the parameter's default, since the call compiles either way.
         DVM::decodeListReply(reply, failure, recorder<SupportDataModel>(outcome), true);
         return outcome;
       }},
      {"SaveAffectedImgToPhotoGallery", run(&DVM::decodeGalleryImageReply)},
      {"SaveUserPhotoDiary", run(&DVM::decodePhotoDiaryReply)},
      {"GetPhotoDiary", run(&DVM::decodePhotoDiary)},
      {"FetchAllMedQuest", run(&DVM::decodeMedicationAnswerReply)},
      {"FetchAllNewMedQuest", run(&DVM::decodeNewMedicationAnswerReply)},
      {"FetchFlareAllMedQuest", run(&DVM::decodeFlareMedicationAnswerReply)},
      {"UpdateMedication", run(&DVM::decodeMedicationUpdateReply)},
      {"GetTakenMedication",
       [](const ReplyBody& reply, const ReplyFailure& failure) {
         Outcome outcome;
         // Takes only the reply, the failure and the callback, without the argument that the
         // logout and sleep decoders are given as nullopt.
         DVM::decodeTakenMedication(reply, failure, recorder<MedicationDataModel>(outcome));
         return outcome;
       }},
      {"FetchMedHistoryQuesKestrin", run(&DVM::decodeMedicalHistoryQuestion)},
      {"SideEffectsList",
       [](const ReplyBody& reply, const ReplyFailure& failure) {
         Outcome outcome;
         // Leaves the last argument at its default, unlike the appointment and ticket lists; the
         // lab data list below does the same.
         DVM::decodeListReply(reply, failure, recorder<SideEffectsModel>(outcome));
         return outcome;
       }},
      {"SaveSideEffect", run(&DVM::decodeSideEffectReply)},
      {"SaveSideEffectQuestionare", run(&DVM::decodeSideEffectQuestion)},
      {"SaveEnvironmenFactors", run(&DVM::decodeEnvironmentFactors)},
      {"SaveSideEffectFollowupQuestionare", run(&DVM::decodeSideEffectFollowUpQuestion)},
      {"GetDrugLogDetails", run(&DVM::decodeDrugLog)},
      {"SaveStudyDrugLog", run(&DVM::decodeDrugLogSaveReply)},
      {"GetLabDataList",
       [](const ReplyBody& reply, const ReplyFailure& failure) {
         Outcome outcome;
         DVM::decodeListReply(reply, failure, recorder<LabDataModel>(outcome));
         return outcome;
       }},
      {"GetMedicationTypesByUserId", run(&DVM::decodeMedicationTypes)},
      {"UserLogout", runLogout()},
      {"ResendOTP", run(&DVM::decodeResendOTP)},
      {"SaveUserTask", run(&DVM::decodeSaveUserTask)},
      {"FetchAllStudy", run(&DVM::decodeStudyList)},
      {"GetConsent", run(&DVM::decodeConsentForm)},
      {"GetBodyPartList", run(&DVM::decodeBodyPartList)},
      {"GetApproval", run(&DVM::decodeApproval)},
      {"GetNotification", run(&DVM::decodeNotifications)},
      {"GetTaskList", run(&DVM::decodeTaskList)},
      {"GetFlareTaskList", run(&DVM::decodeFlareTaskList)},
      {"GetSurveyList", run(&DVM::decodeSurveyList)},
      {"GetStudyTeamList", run(&DVM::decodeStudyTeamList)},
      {"GetNotificationScheduled", run(&DVM::decodeNotificationSchedule)},
      {"FetchMedicines", run(&DVM::decodeMedicines)},
  };
  // Callers get a reference to the static table, which stays valid until the program ends, so they
  // may keep iterators into it or look names up with find. The table is const, so operator[] does
  // not compile on it and an unknown name cannot add an empty Run.
  return table;
}

}  // namespace app::decoding_test
