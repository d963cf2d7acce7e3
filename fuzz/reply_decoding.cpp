// Every decoding operation of DataViewModel on hostile reply bodies. The first byte picks the
// operation (modulo their number), the rest is the body; each operation must call back exactly
// once, before it returns, with at most one of model, error envelope and text.
#include <array>
#include <cstddef>
#include <cstdint>

#include "fuzz/support/harness.h"
#include "src/network/records/notification_time_data_model.h"
#include "src/network/records/screening_data_model.h"
#include "src/network/records/settings_data_model.h"
#include "src/network/records/add_side_effect_model.h"
#include "src/network/records/side_effects_model.h"
#include "src/network/records/my_diary_data_model.h"
#include "src/network/records/my_notes_data_model.h"
#include "src/network/records/photo_diary_data_model.h"
#include "src/network/records/approval_data_model.h"
#include "src/network/records/consent_data_model.h"
#include "src/network/records/photo_submission_data_model.h"
#include "src/network/records/screen_ques_data_model.h"
#include "src/network/records/study_data_model.h"
#include "src/network/records/study_description_data_model.h"
#include "src/network/records/data_model.h"
#include "src/network/records/environment_factor_data.h"
#include "src/network/records/lab_data_model.h"
#include "src/network/records/sleep_data_model.h"
#include "src/network/records/calendar_data_model.h"
#include "src/network/records/save_user_task_model.h"
#include "src/network/records/study_team_list_data_model.h"
#include "src/network/records/task_list_data_model.h"
#include "src/network/records/medication_data_model.h"
#include "src/network/records/medication_type_model.h"
#include "src/network/records/search_data_model.h"
#include "src/network/records/study_drug_log_listing_model.h"
#include "src/network/records/notifications_data_model.h"
#include "src/network/records/support_data_model.h"
#include "src/network/data_view_model.h"
#include "src/network/records/forgot_pass_model.h"
#include "src/network/records/success_model.h"
#include "src/network/records/head_area_estimation_data_model.h"
#include "src/network/records/photograph_data_model.h"
#include "src/network/records/med_history_survey_data_model.h"
#include "src/network/records/medication_survey_data_model.h"
#include "src/network/records/otp_success_model.h"
#include "src/network/records/resend_otp_model.h"
#include "src/network/records/sent_otp_model.h"
#include "src/network/records/signup_success_model.h"
#include "src/network/records/eczema_survey_data_model.h"
#include "src/network/records/survey_data_model.h"

namespace {

using app::DataViewModel;
using app::FailureModel;
using app::ReplyBody;
using app::ReplyFailure;
using app::ReplyResponse;

// Makes the callback handed to an operation under test. It holds `calls` by reference and so is
// good only while the caller's local counter lives: an operation that kept it and called back
// after returning would write to a counter that is gone.
template <typename Model>
app::ModelCallback<Model> checkedCallback(int& calls) {
  return [&calls](std::optional<Model> model, std::optional<FailureModel> failure, std::optional<std::string> text) {
    ++calls;
    // Each has_value() adds 0 or 1, so a model with an error envelope makes 2 and fails for a
    // record type. Where Model is bool the limit is 2 for whichever operation it is, and only all
    // three together fail. A callback with nothing filled passes.
    const int filled = model.has_value() + failure.has_value() + text.has_value();
    // The logout reports that the back end answered together with its text.
    velm_fuzz::require(filled <= (std::is_same_v<Model, bool> ? 2 : 1), "one outcome per callback");
  };
}

// The one shape shared by the operations that take a body, a response, a failure and a callback.
// Model appears only in the callback, which is where decodeOnce deduces it from.
template <typename Model>
using Operation = void (*)(const ReplyBody&, const ReplyResponse&, const ReplyFailure&,
                           const app::ModelCallback<Model>&);

// Runs one operation and reads the counter as soon as it returns: 0 means the reply was dropped or
// put off until later, 2 that it was reported twice, and both fail.
template <typename Model>
void decodeOnce(Operation<Model> operation, const ReplyBody& body) {
  int calls = 0;
  // Response and failure are always left out, so between runs of an operation only the body
  // changes.
  operation(body, std::nullopt, std::nullopt, checkedCallback<Model>(calls));
  velm_fuzz::require(calls == 1, "exactly one callback before the operation returns");
}

// Takes the operation as a template argument, not a parameter, so each one becomes a function of
// its own taking just a body. That lets operations with different models stand in one table.
template <auto operation>
void entryPoint(const ReplyBody& body) {
  decodeOnce(operation, body);
}

// The list decodings behind the fetches that send their own request.
template <typename Model, bool logsReply>
void listReply(const ReplyBody& body) {
  int calls = 0;
  // decodeListReply takes one optional argument fewer than Operation and a flag at the end, so it
  // cannot go through decodeOnce. Model and flag are template arguments here to keep the table's
  // signature.
  DataViewModel::decodeListReply<Model>(body, std::nullopt, checkedCallback<Model>(calls), logsReply);
  velm_fuzz::require(calls == 1, "exactly one callback before the operation returns");
}

// Written out by hand because decodeTakenMedication, too, has no place for a second optional
// argument and so does not fit Operation.
void takenMedication(const ReplyBody& body) {
  int calls = 0;
  DataViewModel::decodeTakenMedication(body, std::nullopt, checkedCallback<app::MedicationDataModel>(calls));
  velm_fuzz::require(calls == 1, "exactly one callback before the operation returns");
}

// This operation reports a model or a map of error texts, two values and not three, so
// checkedCallback does not fit and the counting is repeated here.
void sleepInfo(const ReplyBody& body) {
  int calls = 0;
  DataViewModel::decodeSleepInfo(body, std::nullopt, std::nullopt,
                                 [&calls](std::optional<app::SleepDataModel> model,
                                          std::optional<std::map<std::string, std::string>> error) {
                                   ++calls;
                                   // Only both together fail; neither one passes, as in
                                   // checkedCallback.
                                   velm_fuzz::require(!(model && error), "one outcome per callback");
                                 });
  velm_fuzz::require(calls == 1, "exactly one callback before the operation returns");
}

using DVM = DataViewModel;
// The position in this table is what an input's first byte selects, so inserting, removing or
// moving an entry sends saved inputs to other operations. One byte has 256 values, so entries past
// the 256th could not be reached.
constexpr auto operations = std::to_array<void (*)(const ReplyBody&)>({
    entryPoint<&DVM::decodeLogin>,
    entryPoint<&DVM::decodeSignUp>,
    entryPoint<&DVM::decodeVerifyOTP>,
    entryPoint<&DVM::decodeResendOTP>,
    entryPoint<&DVM::decodeSaveUserTask>,
    entryPoint<&DVM::decodeForgotPassword>,
    entryPoint<&DVM::decodeSendOTP>,
    entryPoint<&DVM::decodeLogout>,
    entryPoint<&DVM::decodeStudyList>,
    entryPoint<&DVM::decodeScreeningQuestion>,
    entryPoint<&DVM::decodeConsentForm>,
    entryPoint<&DVM::decodeConsentSaveReply>,
    entryPoint<&DVM::decodeBodyPartList>,
    entryPoint<&DVM::decodePartImageReply>,
    entryPoint<&DVM::decodeApproval>,
    entryPoint<&DVM::decodeTaskList>,
    entryPoint<&DVM::decodeFlareTaskList>,
    entryPoint<&DVM::decodeStudyTeamList>,
    entryPoint<&DVM::decodeAppointmentReply>,
    entryPoint<&DVM::decodeBodyImages>,
    entryPoint<&DVM::decodeFlareBodyImages>,
    entryPoint<&DVM::decodeSurveyImageReply>,
    entryPoint<&DVM::decodeFlareSurveyImageReply>,
    entryPoint<&DVM::decodeEstimationArea>,
    entryPoint<&DVM::decodeAffectedImageReply>,
    entryPoint<&DVM::decodeGalleryImageReply>,
    entryPoint<&DVM::decodeSurveyList>,
    entryPoint<&DVM::decodeSurveyAnswerReply>,
    entryPoint<&DVM::decodeFlareSurveyAnswerReply>,
    entryPoint<&DVM::decodeMedicationAnswerReply>,
    entryPoint<&DVM::decodeNewMedicationAnswerReply>,
    entryPoint<&DVM::decodeFlareMedicationAnswerReply>,
    entryPoint<&DVM::decodeMedicalHistoryQuestion>,
    entryPoint<&DVM::decodeMedicationUpdateReply>,
    entryPoint<&DVM::decodeMedicationTypes>,
    entryPoint<&DVM::decodeMedicines>,
    entryPoint<&DVM::decodeDrugLog>,
    entryPoint<&DVM::decodeDrugLogSaveReply>,
    entryPoint<&DVM::decodeSideEffectReply>,
    entryPoint<&DVM::decodeSideEffectQuestion>,
    entryPoint<&DVM::decodeSideEffectFollowUpQuestion>,
    entryPoint<&DVM::decodeVoiceNotes>,
    entryPoint<&DVM::decodeFlareVoiceNotes>,
    entryPoint<&DVM::decodeTextNotes>,
    entryPoint<&DVM::decodeTextNoteReply>,
    entryPoint<&DVM::decodePhotoDiaryReply>,
    entryPoint<&DVM::decodePhotoDiary>,
    entryPoint<&DVM::decodeAppleHealthInfo>,
    sleepInfo,
    entryPoint<&DVM::decodeEnvironmentFactors>,
    entryPoint<&DVM::decodeNotifications>,
    entryPoint<&DVM::decodeTicketReply>,
    entryPoint<&DVM::decodeAccountSettings>,
    entryPoint<&DVM::decodeNotificationSchedule>,
    entryPoint<&DVM::decodeAddNotificationSchedule>,
    entryPoint<&DVM::decodeScreeningReview>,
    entryPoint<&DVM::decodeWithdrawalReply>,
    listReply<app::CalendarDataModel, true>,
    listReply<app::SupportDataModel, true>,
    listReply<app::SideEffectsModel, false>,
    listReply<app::LabDataModel, false>,
    takenMedication,
});

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Called for its effect alone, ahead of any decoding; the sandbox it returns is not used.
  velm_fuzz::Sandbox::shared();
  // An empty input has no byte to pick an operation with, and data[0] and data + 1 below would go
  // past its end.
  if (size == 0) return 0;
  // The selecting byte is left out of the body. An input of one byte still runs its operation, on
  // a body of no bytes.
  const ReplyBody body = platform::Data(data + 1, data + size);
  // With the 62 entries above, a first byte of 65 gives 65 % 62 = 3, decodeResendOTP, and 255
  // gives 7, decodeLogout. The remainder keeps the index inside the table for every byte.
  operations[data[0] % operations.size()](body);
  return 0;
}
