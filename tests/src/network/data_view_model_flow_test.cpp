// The common decoding flow and its settings, one row per reply and operation.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/foundation/log.h"
#include "src/network/records/notification_time_data_model.h"
#include "src/network/records/screening_data_model.h"
#include "src/network/records/settings_data_model.h"
#include "src/network/records/add_side_effect_model.h"
#include "src/network/records/my_diary_data_model.h"
#include "src/network/records/my_notes_data_model.h"
#include "src/network/records/photo_diary_data_model.h"
#include "src/network/records/approval_data_model.h"
#include "src/network/records/consent_data_model.h"
#include "src/network/records/screen_ques_data_model.h"
#include "src/network/records/study_data_model.h"
#include "src/network/records/environment_factor_data.h"
#include "src/network/records/save_user_task_model.h"
#include "src/network/records/study_team_list_data_model.h"
#include "src/network/records/task_list_data_model.h"
#include "src/network/records/medication_type_model.h"
#include "src/network/records/search_data_model.h"
#include "src/network/records/study_drug_log_listing_model.h"
#include "src/network/data_view_model.h"
#include "src/network/records/forgot_pass_model.h"
#include "src/network/reply_texts.h"
#include "src/network/records/success_model.h"
#include "src/network/records/head_area_estimation_data_model.h"
#include "src/network/records/photograph_data_model.h"
#include "src/network/records/med_history_survey_data_model.h"
#include "src/network/records/otp_success_model.h"
#include "src/network/records/resend_otp_model.h"
#include "src/network/records/sent_otp_model.h"
#include "src/network/records/signup_success_model.h"
#include "src/network/records/survey_data_model.h"
#include "tests/src/network/data_view_model_outcome.h"
#include "tests/support/reply_fixture.h"

namespace app {
namespace {

using namespace decoding_test;
using Kind = Outcome::Kind;

// Expected when an envelope lacks a required field. Operations with debug texts describe the same
// fault as "keyNotFound at error.message" instead.
const std::string missing = "The data couldn't be read because it is missing.";
// This text and the next are easy to confuse. "{}" gives no data in the task list, while a "data"
// of the wrong shape gives the unexpected-reply text. Which one applies differs between
// operations, so the rows spell it out.
const std::string noData = reply_texts::noDataFound;
const std::string unexpected = reply_texts::unexpectedReply;
// Has to match the text carried by timedOut(), the failure the test passes in when a row sets
// routerFailed.
const std::string routerFailure = "The request timed out.";

// A complete envelope, with both the code and the message that FailureModel requires. The code 401
// is looked for again in the test of the carried values.
const std::string errorObject = R"({"error":{"code":401,"message":"Invalid email or password"}})";
// Has an "error" object, so an operation takes its failure branch, but the envelope then cannot be
// decoded. This separates choosing the branch from reading the envelope.
const std::string errorWithoutMessage = R"({"error":{"code":401}})";

// A fixture with an error envelope added next to its "data".
std::string withError(std::string_view caseName) {
  // The result satisfies both branches at once, so the outcome shows which member an operation
  // looks at first. With the task list it gives a failure, with the screening question a model.
  auto tree = nlohmann::json::parse(testing_support::replyFixture(caseName));
  tree["error"] = {{"code", 500}, {"message", "Something went wrong"}};
  return tree.dump();
}

// One case of the table. Rows are filled by position, so moving a member changes the meaning of
// each of them; the last two members have defaults and may be left off.
struct Row {
  const char* name;
  // Hides the model type of the operation, so operations that decode different models fit into one
  // table and report through the same Outcome.
  Run operation;
  // No body and an empty body are different cases. For the task list, none gives an outcome of
  // kind nothing, while zero bytes give the wrong-format text.
  std::optional<std::string> body;  // none: the router passed no body
  // Independent of the body, since both can arrive together. A task list that decodes wins over
  // the router's failure, as TaskListBodyIgnoresRouterFailure shows.
  bool routerFailed;
  Kind kind;
  // Left unset, it demands that the outcome has no text either, which is what the rows ending in a
  // model, a decoded failure or nothing rely on.
  std::optional<std::string> text = std::nullopt;
  // The text only has to start with `text` (debug descriptions).
  bool textIsPrefix = false;
  // Names the case in test listings instead of dumping its bytes.
  friend void PrintTo(const Row& row, std::ostream* out) { *out << '"' << row.name << '"'; }
};

// Each row runs as a test of its own, so one failing reply does not stop the others.
class DecodingFlowTest : public ::testing::TestWithParam<Row> {};

// Hands the row's body and failure to its operation and compares the recorded outcome in three
// steps: number of callbacks, kind, then text.
TEST_P(DecodingFlowTest, CallsBackOnceWithTheExpectedOutcome) {
  const Row& row = GetParam();
  // A default-constructed ReplyBody stands for no body. The empty string still goes through
  // body(), so it arrives as a body of zero bytes.
  ReplyBody replyBody = row.body ? body(*row.body) : ReplyBody();
  ReplyFailure failure = row.routerFailed ? ReplyFailure(timedOut()) : ReplyFailure();

  Outcome outcome = row.operation(replyBody, failure);

  // One call is required even for rows of kind nothing. There the callback runs with neither model
  // nor text, so a waiting screen still learns that the request has ended.
  EXPECT_EQ(outcome.calls, 1) << outcome;
  EXPECT_EQ(outcome.kind, row.kind) << outcome;
  // Debug descriptions may go on after their first words, so such rows fix only the part that
  // matters, for example "dataCorrupted". They must set the text, since it is dereferenced here.
  if (row.textIsPrefix) {
    // Fatal, because the next line dereferences the outcome's text.
    ASSERT_TRUE(outcome.text) << outcome;
    EXPECT_TRUE(outcome.text->starts_with(*row.text)) << outcome;
  } else {
    // Compares two optionals, so a text that turns up where none is expected fails as well.
    EXPECT_EQ(outcome.text, row.text) << outcome;
  }
}

// GoogleTest calls this while it registers the tests, so the fixtures are read before any test
// body runs and nothing here may depend on a test's set-up.
std::vector<Row> rows() {
  using DVM = DataViewModel;
  // These two replies are kept in variables because several rows share them or build on them.
  const auto tasks = testing_support::replyFixture("GetTaskList");
  const auto login = testing_support::replyFixture("UserAuthentication");
  // Makes a sign-in reply with good data and an "error" that is null. Sign-in goes by the presence
  // of the member, so it tries to read null as an envelope and ends with the missing-data text,
  // although the data alone would decode.
  auto loginWithNullError = nlohmann::json::parse(login);
  loginWithNullError["error"] = nullptr;
  // The same reply can end differently from one operation to another, so copy no expectation from
  // a neighbouring row. A "data" of [] is an unexpected reply for the task list, no data for the
  // approval and a valid empty model for the study list. "{}" gives no data in the task list, but
  // nothing in the OTP check, or the router's text if there is one. With both members present,
  // error-first operations give a failure and data-first ones the model. A new operation needs at
  // least rows for both members, neither member and the wrong shape.
  return {
      // The default flow, through the task list.
      {"TaskListDecodes", run(&DVM::decodeTaskList), tasks, false, Kind::model},
      {"TaskListErrorObject", run(&DVM::decodeTaskList), errorObject, false, Kind::failure},
      {"TaskListBothErrorFirst", run(&DVM::decodeTaskList), withError("GetTaskList"), false, Kind::failure},
      {"TaskListEmptyObject", run(&DVM::decodeTaskList), "{}", false, Kind::text, noData},
      {"TaskListDataNull", run(&DVM::decodeTaskList), R"({"data":null})", false, Kind::text, noData},
      {"TaskListDataArray", run(&DVM::decodeTaskList), R"({"data":[]})", false, Kind::text, unexpected},
      {"TaskListTopLevelArray", run(&DVM::decodeTaskList), "[]", false, Kind::text, unexpected},
      {"TaskListZeroBytes", run(&DVM::decodeTaskList), "", false, Kind::text, wrongFormat},
      {"TaskListMalformed", run(&DVM::decodeTaskList), R"({"data": )", false, Kind::text, wrongFormat},
      {"TaskListScalarRoot", run(&DVM::decodeTaskList), "42", false, Kind::text, wrongFormat},
      {"TaskListModelMismatch", run(&DVM::decodeTaskList), R"({"data":{"list":"none"}})", false, Kind::text,
       wrongFormat},
      {"TaskListErrorWithoutMessage", run(&DVM::decodeTaskList), errorWithoutMessage, false, Kind::text, missing},
      {"TaskListNoBody", run(&DVM::decodeTaskList), std::nullopt, false, Kind::nothing},
      {"TaskListNoBodyRouterText", run(&DVM::decodeTaskList), std::nullopt, true, Kind::text, routerFailure},
      {"TaskListBodyIgnoresRouterFailure", run(&DVM::decodeTaskList), tasks, true, Kind::model},
      {"ApprovalDataArrayIsNoData", run(&DVM::decodeApproval), R"({"data":[]})", false, Kind::text, noData},
      {"FlareTaskListDataObject", run(&DVM::decodeFlareTaskList), R"({"data":{}})", false, Kind::text, unexpected},
      {"VoiceNotesDataObject", run(&DVM::decodeVoiceNotes), R"({"data":{}})", false, Kind::text, noData},
      {"VoiceNotesDecode", run(&DVM::decodeVoiceNotes), testing_support::replyFixture("GetVoiceNotesList"), false,
       Kind::model},

      // Sign-in: the error test holds for any "error" member, null included.
      {"LoginDecodes", run(&DVM::decodeLogin), login, false, Kind::model},
      {"LoginNullErrorTriesTheEnvelope", run(&DVM::decodeLogin), loginWithNullError.dump(), false, Kind::text,
       missing},
      {"LoginZeroBytes", run(&DVM::decodeLogin), "", false, Kind::text, wrongFormat},
      {"LoginTopLevelArray", run(&DVM::decodeLogin), "[1]", false, Kind::text, unexpected},
      {"LoginUserIdAsText", run(&DVM::decodeLogin), R"({"data":{"userId":"1187"}})", false, Kind::text,
       wrongFormat},
      // Registration: a model that does not decode gives nothing at all.
      {"SignUpModelMismatch", run(&DVM::decodeSignUp), R"({"data":{"userId":"x"}})", false, Kind::nothing},
      {"SignUpEnvelopeWithoutMessage", run(&DVM::decodeSignUp), errorWithoutMessage, false, Kind::text, missing},
      {"SignUpDecodes", run(&DVM::decodeSignUp), testing_support::replyFixture("UserRegister"), false, Kind::model},
      // Debug failure texts and router-text fallbacks.
      {"VerifyOTPZeroBytesDebug", run(&DVM::decodeVerifyOTP), "", false, Kind::text, "dataCorrupted", true},
      {"VerifyOTPNeitherMember", run(&DVM::decodeVerifyOTP), "{}", false, Kind::nothing},
      {"VerifyOTPNeitherMemberRouterText", run(&DVM::decodeVerifyOTP), "{}", true, Kind::text, routerFailure},
      {"SendOTPNeitherMemberRouterText", run(&DVM::decodeSendOTP), R"({"data":"sent"})", true, Kind::text,
       routerFailure},
      {"AccountSettingsNeitherMember", run(&DVM::decodeAccountSettings), "{}", false, Kind::nothing},
      {"ForgotPasswordEnvelopeDebug", run(&DVM::decodeForgotPassword), errorWithoutMessage, false, Kind::text,
       "keyNotFound at error.message", true},
      {"ForgotPasswordWithoutResponseMessage", run(&DVM::decodeForgotPassword), R"({"data":{"isSuccess":true}})",
       false, Kind::text, "keyNotFound at data.responseMessage", true},
      // Acknowledgements render a missing body.
      {"ResendOTPNoBodyNil", run(&DVM::decodeResendOTP), std::nullopt, false, Kind::text, "nil"},
      {"ResendOTPNoBodyOptional", run(&DVM::decodeResendOTP), std::nullopt, true, Kind::text,
       "Optional(" + routerFailure + ")"},
      {"SaveUserTaskDecodes", run(&DVM::decodeSaveUserTask), testing_support::replyFixture("SaveUserTask"), false,
       Kind::model},
      // The study list wants an array.
      {"StudyListDataObject", run(&DVM::decodeStudyList), R"({"data":{}})", false, Kind::nothing},
      {"StudyListDataObjectRouterText", run(&DVM::decodeStudyList), R"({"data":{}})", true, Kind::text,
       routerFailure},
      {"StudyListNoData", run(&DVM::decodeStudyList), "{}", true, Kind::text, noData},
      {"StudyListEmpty", run(&DVM::decodeStudyList), R"({"data":[]})", false, Kind::model},

      // Data-first operations prefer the model.
      {"ScreeningQuestionBothDataFirst", run(&DVM::decodeScreeningQuestion), withError("FetchAllQuest"), false,
       Kind::model},
      {"ScreeningQuestionEnvelopeDebug", run(&DVM::decodeScreeningQuestion), errorWithoutMessage, false, Kind::text,
       "keyNotFound at error.message", true},
      {"SurveyAnswerDecodes", run(&DVM::decodeSurveyAnswerReply), testing_support::replyFixture("SaveSurvey"), false,
       Kind::model},
      {"ConsentSaveBothDataFirst", run(&DVM::decodeConsentSaveReply), withError("SentConsentForm"), false,
       Kind::model},
      {"ConsentSaveErrorObject", run(&DVM::decodeConsentSaveReply), errorObject, false, Kind::failure},
      {"ConsentSaveEmptyObject", run(&DVM::decodeConsentSaveReply), "{}", false, Kind::text, noData},
      {"ConsentSaveDataText", run(&DVM::decodeConsentSaveReply), R"({"data":"saved"})", false, Kind::text,
       unexpected},
      {"ConsentSaveTopLevelArray", run(&DVM::decodeConsentSaveReply), "[]", false, Kind::text, unexpected},
      {"AddNotificationScheduleEmpty", run(&DVM::decodeAddNotificationSchedule), "{}", false, Kind::text, noData},
      {"ScreeningReviewEmpty", run(&DVM::decodeScreeningReview), "{}", false, Kind::text, noData},
      {"BodyImagesBothDataFirst", run(&DVM::decodeBodyImages), withError("AllBodyImages"), false, Kind::model},
      {"BodyImagesEmpty", run(&DVM::decodeFlareBodyImages), "{}", false, Kind::text, noData},
      {"PhotoDiaryBothDataFirst", run(&DVM::decodePhotoDiary), withError("GetPhotoDiary"), false, Kind::model},
      {"EstimationAreaDecodes", run(&DVM::decodeEstimationArea), testing_support::replyFixture("SaveEstimationArea"),
       false, Kind::model},
      {"EstimationAreaIdAsTextFails", run(&DVM::decodeEstimationArea), R"({"data":{"selfEstimationId":"215"}})",
       false, Kind::text, wrongFormat},
      {"EstimationAreaIdAsBooleanFails", run(&DVM::decodeEstimationArea), R"({"data":{"selfEstimationId":true}})",
       false, Kind::text, wrongFormat},

      // List replies.
      {"MedicinesEmptyList", run(&DVM::decodeMedicines), R"({"data":[]})", false, Kind::model},
      {"MedicinesDataObject", run(&DVM::decodeMedicines), R"({"data":{}})", false, Kind::text, noData},
      {"TextNotesErrorFirst", run(&DVM::decodeTextNotes), withError("GetTextNote"), false, Kind::failure},
      {"StudyTeamDecodes", run(&DVM::decodeStudyTeamList), testing_support::replyFixture("GetStudyTeamList"), false,
       Kind::model},
      {"MedicationUpdateErrorFirst", run(&DVM::decodeMedicationUpdateReply), withError("UpdateMedication"), false,
       Kind::failure},
      {"MedicationTypesErrorFirst", run(&DVM::decodeMedicationTypes), withError("GetMedicationTypesByUserId"), false,
       Kind::failure},
      {"MedicationTypesDataObject", run(&DVM::decodeMedicationTypes), R"({"data":{}})", false, Kind::nothing},
      {"MedicationTypesTopLevelArray", run(&DVM::decodeMedicationTypes), "[]", false, Kind::text, unexpected},

      // Texts carried by the envelope members.
      {"MedicalHistoryErrorText", run(&DVM::decodeMedicalHistoryQuestion), R"({"error":"Question not found"})", false,
       Kind::text, "Question not found"},
      {"MedicalHistoryErrorNumber", run(&DVM::decodeMedicalHistoryQuestion), R"({"error":42})", false, Kind::text,
       noData},
      {"MedicalHistoryBothDataFirst", run(&DVM::decodeMedicalHistoryQuestion),
       withError("FetchMedHistoryQuesKestrin"), false, Kind::model},
      {"DrugLogDataText", run(&DVM::decodeDrugLog), R"({"data":"No drug log found"})", false, Kind::text,
       "No drug log found"},
      {"DrugLogDataNull", run(&DVM::decodeDrugLog), R"({"data":null})", false, Kind::text, noData},
      {"DrugLogDataObject", run(&DVM::decodeDrugLog), R"({"data":{}})", false, Kind::text, unexpected},
      {"DrugLogBothDataFirst", run(&DVM::decodeDrugLog), withError("GetDrugLogDetails"), false, Kind::model},
      {"SideEffectQuestionEmpty", run(&DVM::decodeSideEffectQuestion), "{}", false, Kind::text, noData},
      {"SideEffectFollowUpDecodes", run(&DVM::decodeSideEffectFollowUpQuestion),
       testing_support::replyFixture("SaveSideEffectFollowupQuestionare"), false, Kind::model},

      // The environment-factor save is accepted with "data" as a text or a record.
      {"EnvironmentFactorsDataText", run(&DVM::decodeEnvironmentFactors), R"({"data":"Saved"})", false, Kind::model},
      {"EnvironmentFactorsDataObject", run(&DVM::decodeEnvironmentFactors), R"({"data":{"id":4}})", false,
       Kind::model},
      {"EnvironmentFactorsDataNumber", run(&DVM::decodeEnvironmentFactors), R"({"data":4})", false, Kind::text,
       unexpected},
      {"EnvironmentFactorsErrorObject", run(&DVM::decodeEnvironmentFactors), errorObject, false, Kind::failure},
  };
}

// The last argument names each test after its row, so a run can be filtered by a name such as
// LoginDecodes. GoogleTest accepts only letters, digits and underscores there and requires the
// names to be unique, so row names must keep to that.
INSTANTIATE_TEST_SUITE_P(Replies, DecodingFlowTest, ::testing::ValuesIn(rows()),
                         [](const auto& info) { return std::string(info.param.name); });

// The table above compares kinds and texts only; here the decoded values themselves are checked.
TEST(DecodingFlowModels, TheModelAndTheEnvelopeCarryTheReplysValues) {
  std::optional<SuccessModel> login;
  Outcome outcome;
  // The unknown member "extra" must not disturb decoding. The second argument of recorder receives
  // the model, which the Outcome alone does not hand out.
  DataViewModel::decodeLogin(body(R"({"data":{"authToken":"t0k","userId":1187},"extra":1})"), std::nullopt,
                             std::nullopt, recorder<SuccessModel>(outcome, &login));
  ASSERT_TRUE(login);
  EXPECT_EQ(login->data.authToken, "t0k");
  EXPECT_EQ(login->data.userId, 1187);
  // The reply has no email, so the optional field stays empty and decoding still succeeds.
  EXPECT_FALSE(login->data.email);

  Outcome failed;
  // Here the envelope is what decodes, and its code must reach the callback as 401.
  DataViewModel::decodeTaskList(body(errorObject), std::nullopt, std::nullopt, recorder<TaskListDataModel>(failed));
  EXPECT_EQ(failed.failureCode, 401);

  std::optional<EnvironmentFactorData> saved;
  Outcome environment;
  // The reply's "data" is a plain text and still yields a model, which keeps that text and returns
  // it through dataText().
  DataViewModel::decodeEnvironmentFactors(body(R"({"data":"Saved"})"), std::nullopt, std::nullopt,
                                          recorder<EnvironmentFactorData>(environment, &saved));
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->dataText(), "Saved");
}

// Decodes three replies with the log captured, then searches each captured line for words taken
// from private contents.
TEST(DecodingFlowLog, NotesRepliesWithoutTheirContents) {
  std::vector<std::string> lines;
  // Lowered to debug so that the most detailed messages reach the sink too. At the usual level
  // they would be filtered out and go unchecked.
  platform::Log::setMinimumLevel(platform::Log::Level::debug);
  // Each line is copied into a string, because the view belongs to the caller and may not outlast
  // the call. The sink refers to the local vector, so it has to be removed before the test ends.
  platform::Log::setSink([&](platform::Log::Level, std::string_view line) { lines.emplace_back(line); });
  Outcome outcome;
  DataViewModel::decodeLogin(body(testing_support::replyFixture("UserAuthentication")), std::nullopt, std::nullopt,
                             recorder<SuccessModel>(outcome));
  DataViewModel::decodeScreeningQuestion(body(R"({"data":{"question":"Secret answer 12345"}})"), std::nullopt,
                                         std::nullopt, recorder<ScreenQuesDataModel>(outcome));
  // Not JSON at all, so this takes the failing path, where a debug description is produced and
  // could quote the body.
  DataViewModel::decodeVerifyOTP(body("<html>private</html>"), std::nullopt, std::nullopt,
                                 recorder<OTPSuccessModel>(outcome));
  // The sink and the level are shared by the process. Both are put back before the checks, so a
  // failed check cannot leave the capture in place for later tests.
  platform::Log::setSink(nullptr);
  platform::Log::setMinimumLevel(platform::Log::Level::info);

  // Without this, the loop below would pass on an empty list and prove nothing.
  EXPECT_FALSE(lines.empty());
  for (const auto& line : lines) {
    // "Secret" and "12345" come from the screening answer and "private" from the HTML body, so a
    // hit also tells which reply leaked into the log.
    for (const char* secret : {"eyJ", "sam.rivera", "Secret", "12345", "private"}) {
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
  }
}

}  // namespace
}  // namespace app
