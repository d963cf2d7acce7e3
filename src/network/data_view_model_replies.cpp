// The decoding entry points of the photograph, medication, adverse-event, diary, environment and
// support calls.
#include "src/network/records/add_side_effect_model.h"
#include "src/network/records/photo_diary_data_model.h"
#include "src/network/records/consent_data_model.h"
#include "src/network/records/environment_factor_data.h"
#include "src/network/records/medication_data_model.h"
#include "src/network/records/medication_type_model.h"
#include "src/network/records/search_data_model.h"
#include "src/network/records/study_drug_log_listing_model.h"
#include "src/network/data_view_model.h"
#include "src/network/listed_things.h"
#include "src/network/records/forgot_pass_model.h"
#include "src/network/records/head_area_estimation_data_model.h"
#include "src/network/records/photograph_data_model.h"
#include "src/network/records/med_history_survey_data_model.h"
#include "src/network/records/medication_survey_data_model.h"

namespace app {
namespace {

using Settings = DecodingSettings;

}  // namespace

// Shares its decoding with the flare variant, so a change to the shared settings alters both.
void DataViewModel::decodeBodyImages(const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
                                     const ModelCallback<PhotographDataModel>& callback) {
  decodePhotographReply(body, failure, callback);
}

// Kept as a separate entry point with the same signature as the plain variant; the two differ in
// nothing but name.
void DataViewModel::decodeFlareBodyImages(const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
                                          const ModelCallback<PhotographDataModel>& callback) {
  decodePhotographReply(body, failure, callback);
}

// Holds the one set of settings for both photograph lists. The response argument is already
// dropped by the callers, so the outcome rests on body and failure alone.
void DataViewModel::decodePhotographReply(const ReplyBody& body, const ReplyFailure& failure,
                                          const ModelCallback<PhotographDataModel>& callback) {
  // C++ requires designated initialisers to follow the order in which the members are declared:
  // label, echo, order, dataTest, fallback, failureText, logsFailure. A member may be left out, as
  // dataTest is here, but not moved, or the code will not compile.
  static constexpr Settings settings{.label = "Photograph list reply",
                                     .echo = Settings::Echo::reply,
                                     .order = Settings::Order::dataFirst,
                                     .fallback = Settings::Fallback::noDataOrUnexpected,
                                     .failureText = Settings::FailureText::debug};
  decodeReply(settings, body, failure, callback);
}

// Goes through the upload path rather than decodeReply directly, because an upload with no reply
// must also take the loader off the screen. In that case the callback runs from a task on the main
// run loop.
void DataViewModel::decodeSurveyImageReply(const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
                                           const ModelCallback<ConsentDataModel>& callback) {
  decodeUploadReply(body, failure, callback);
}

// Behaves as the plain survey upload does, including the loader removal and the timeout text when
// no reply arrives.
void DataViewModel::decodeFlareSurveyImageReply(const ReplyBody& body, const ReplyResponse&,
                                                const ReplyFailure& failure,
                                                const ModelCallback<ConsentDataModel>& callback) {
  decodeUploadReply(body, failure, callback);
}

// The callback's type is what tells the shared status decoding which model to build; here it is
// the area estimate, not the consent record that the image replies use.
void DataViewModel::decodeEstimationArea(const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
                                         const ModelCallback<HeadAreaEstimationDataModel>& callback) {
  decodeStatusReply(body, failure, callback);
}

// Unlike the survey image uploads, this one takes the status path, so decodeUploadReply's loader
// removal and timeout text do not apply to it.
void DataViewModel::decodeAffectedImageReply(const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
                                             const ModelCallback<ConsentDataModel>& callback) {
  decodeStatusReply(body, failure, callback);
}

// Same path and same model as the affected-area image reply, so the two should be changed together
// or deliberately split.
void DataViewModel::decodeGalleryImageReply(const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
                                            const ModelCallback<ConsentDataModel>& callback) {
  decodeStatusReply(body, failure, callback);
}

// A withdrawal is read into the same ConsentDataModel as the image replies, so a change to that
// record's required members reaches this call too.
void DataViewModel::decodeWithdrawalReply(const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
                                          const ModelCallback<ConsentDataModel>& callback) {
  decodeStatusReply(body, failure, callback);
}

// Reuses ForgotPassModel as the record for a status reply. The diary, voice, medication update and
// side-effect saves do the same, so a member added for one of them affects how the others decode.
void DataViewModel::decodeTicketReply(const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
                                      const ModelCallback<ForgotPassModel>& callback) {
  decodeStatusReply(body, failure, callback);
}

// Handles the reply to a diary save, not the diary's contents: it does not notify the entries in
// doubt, which decodePhotoDiary does on a read.
void DataViewModel::decodePhotoDiaryReply(const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
                                          const ModelCallback<ForgotPassModel>& callback) {
  decodeStatusReply(body, failure, callback);
}

// Although this is an upload, a reply that never comes is left to the status decoding and not to
// reportMissingUploadReply.
void DataViewModel::decodeVoiceUploadReply(const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
                                           const ModelCallback<ForgotPassModel>& callback) {
  decodeStatusReply(body, failure, callback);
}

// Wraps the caller's callback before decoding, so the listing hook and the caller are served by
// the same read. Passing the bare callback instead would leave entries in doubt without news of
// what the diary holds.
void DataViewModel::decodePhotoDiary(const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
                                     const ModelCallback<PhotoDiaryDataModel>& callback) {
  // Asks for the array test on the data, which the photograph list does not set; the other choices
  // are the same as there.
  static constexpr Settings settings{.label = "Photo in diary response",
                                     .echo = Settings::Echo::reply,
                                     .order = Settings::Order::dataFirst,
                                     .dataTest = Settings::DataTest::array,
                                     .fallback = Settings::Fallback::noDataOrUnexpected,
                                     .failureText = Settings::FailureText::debug};
  // Every read of the diary tells the entries in doubt what it shows.
  decodeReply<PhotoDiaryDataModel>(settings, body, failure, tellingListed(callback, &photoDiaryListed));
}

// The three answer replies share one helper and one model, so that a plain, a new and a flare
// medication answer are read alike.
void DataViewModel::decodeMedicationAnswerReply(const ReplyBody& body, const ReplyResponse&,
                                                const ReplyFailure& failure,
                                                const ModelCallback<MedicationSurveyDataModel>& callback) {
  decodeMedicationQuestionReply(body, failure, callback);
}

// A rule that should hold for new medications alone cannot go into the helper, since the other two
// answer replies pass through it.
void DataViewModel::decodeNewMedicationAnswerReply(const ReplyBody& body, const ReplyResponse&,
                                                   const ReplyFailure& failure,
                                                   const ModelCallback<MedicationSurveyDataModel>& callback) {
  decodeMedicationQuestionReply(body, failure, callback);
}

// Forwards body and failure unchanged; the response is not consulted.
void DataViewModel::decodeFlareMedicationAnswerReply(const ReplyBody& body, const ReplyResponse&,
                                                     const ReplyFailure& failure,
                                                     const ModelCallback<MedicationSurveyDataModel>& callback) {
  decodeMedicationQuestionReply(body, failure, callback);
}

// Uses the shared answerReplySettings instead of a local set, so editing those settings changes
// these medication replies along with any other user of them.
void DataViewModel::decodeMedicationQuestionReply(const ReplyBody& body, const ReplyFailure& failure,
                                                  const ModelCallback<MedicationSurveyDataModel>& callback) {
  decodeReply(answerReplySettings, body, failure, callback);
}

// Has its own settings rather than the shared answer settings, so its fallback and its logging can
// be changed without touching the medication answers.
void DataViewModel::decodeMedicalHistoryQuestion(const ReplyBody& body, const ReplyResponse&,
                                                 const ReplyFailure& failure,
                                                 const ModelCallback<MedHistorySurveyDataModel>& callback) {
  // Sets both failureText and logsFailure: the first concerns the text for the caller, the second
  // the log, and neither replaces the other.
  static constexpr Settings settings{.label = "Medical history reply",
                                     .echo = Settings::Echo::reply,
                                     .order = Settings::Order::dataFirst,
                                     .fallback = Settings::Fallback::errorText,
                                     .failureText = Settings::FailureText::debug,
                                     .logsFailure = true};
  decodeReply(settings, body, failure, callback);
}

void DataViewModel::decodeMedicationUpdateReply(const ReplyBody& body, const ReplyResponse&,
                                                const ReplyFailure& failure,
                                                const ModelCallback<ForgotPassModel>& callback) {
  // Only the label is given, so echo, order, data test, fallback and logging all follow the
  // defaults of DecodingSettings. Changing a default there changes this call, while the calls that
  // spell their choices out keep theirs.
  static constexpr Settings settings{.label = "Medication update reply"};
  decodeReply(settings, body, failure, callback);
}

// Has no response parameter, unlike the neighbouring entry points, so it does not fit where their
// signature is expected.
void DataViewModel::decodeTakenMedication(const ReplyBody& body, const ReplyFailure& failure,
                                          const ModelCallback<MedicationDataModel>& callback) {
  // No order or data test is set, so both stay at their defaults. The medication types below log
  // under the same label; a log line with it may come from either call.
  static constexpr Settings settings{
      .label = "RESPONSE MEDICINE LIST", .echo = Settings::Echo::reply, .fallback = Settings::Fallback::routerText};
  // Every read of the medicines tells a medicine in doubt what it shows.
  decodeReply(settings, body, failure, tellingListed(callback, &medicinesListed));
}

// Differs from the taken medicines in asking for the array test and in passing the callback on
// unwrapped: a list of types says nothing about a medicine in doubt.
void DataViewModel::decodeMedicationTypes(const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
                                          const ModelCallback<MedicationTypeModel>& callback) {
  static constexpr Settings settings{.label = "RESPONSE MEDICINE LIST",
                                     .echo = Settings::Echo::reply,
                                     .dataTest = Settings::DataTest::array,
                                     .fallback = Settings::Fallback::routerText};
  decodeReply(settings, body, failure, callback);
}

// Leaves label, order and fallback to the shared list decoding, so nothing about them can be tuned
// here for this search alone.
void DataViewModel::decodeMedicines(const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
                                    const ModelCallback<SearchDataModel>& callback) {
  decodeListReply(body, failure, callback);
}

// Reads the log's entries; the reply to saving one has another shape and goes through
// decodeDrugLogSaveReply.
void DataViewModel::decodeDrugLog(const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
                                  const ModelCallback<StudyDrugLogListingModel>& callback) {
  // The fallback is the data's own text, a choice no other settings in this group make. It goes
  // with the array test: data that is not a list may still be a text worth showing.
  static constexpr Settings settings{.label = "Drug log reply",
                                     .order = Settings::Order::dataFirst,
                                     .dataTest = Settings::DataTest::array,
                                     .fallback = Settings::Fallback::dataText,
                                     .logsFailure = true};
  decodeReply(settings, body, failure, callback);
}

// The reply to a save, read as a plain status; the questions themselves come through the two
// methods below with AddSideEffectModel.
void DataViewModel::decodeSideEffectReply(const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
                                          const ModelCallback<ForgotPassModel>& callback) {
  decodeStatusReply(body, failure, callback);
}

// Gives the same model as the follow-up question, so a screen can treat both alike.
void DataViewModel::decodeSideEffectQuestion(const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
                                             const ModelCallback<AddSideEffectModel>& callback) {
  // Differs from the follow-up settings only in the label and in echo, which is dataReply here and
  // reply there. A change to order, fallback or logging most likely belongs in both.
  static constexpr Settings settings{.label = "Side Effect Questions",
                                     .echo = Settings::Echo::dataReply,
                                     .order = Settings::Order::dataFirst,
                                     .fallback = Settings::Fallback::noDataOrUnexpected,
                                     .logsFailure = true};
  decodeReply(settings, body, failure, callback);
}

// Kept apart from the first question so that each has its own label in the log, although the model
// and the decoding order are the same.
void DataViewModel::decodeSideEffectFollowUpQuestion(const ReplyBody& body, const ReplyResponse&,
                                                     const ReplyFailure& failure,
                                                     const ModelCallback<AddSideEffectModel>& callback) {
  static constexpr Settings settings{.label = "Adverse Event Edit Api Response",
                                     .echo = Settings::Echo::reply,
                                     .order = Settings::Order::dataFirst,
                                     .fallback = Settings::Fallback::noDataOrUnexpected,
                                     .logsFailure = true};
  decodeReply(settings, body, failure, callback);
}

// A caller may get a model from either form of "data", for example {"data": "Saved"} or {"data":
// {}}, so EnvironmentFactorData has to be able to decode both. Narrowing the data test to objects
// would turn a saved text reply into a failure.
void DataViewModel::decodeEnvironmentFactors(const ReplyBody& body, const ReplyResponse&,
                                             const ReplyFailure& failure,
                                             const ModelCallback<EnvironmentFactorData>& callback) {
  // The reply's "data" is documented as a text but was read only as a record: either is a save.
  static constexpr Settings settings{.label = "Environment factors reply",
                                     .echo = Settings::Echo::dataReply,
                                     .order = Settings::Order::dataFirst,
                                     .dataTest = Settings::DataTest::objectOrText,
                                     .fallback = Settings::Fallback::noDataOrUnexpected,
                                     .logsFailure = true};
  decodeReply(settings, body, failure, callback);
}

}  // namespace app
