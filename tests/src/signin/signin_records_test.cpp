/*
 * Decodes the replies of the sign-in calls into their records and pins down how strict each one
 * is. Stored fixtures prove that full replies decode with their nested parts, and short
 * hand-written bodies then probe absent, null and wrongly typed members. A failure is judged by
 * the coding path that names the offending key and, in places, by its wording.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/foundation/coding/json_decoder.h"
#include "src/network/records/otp_success_model.h"
#include "src/network/records/resend_otp_model.h"
#include "src/network/records/sent_otp_model.h"
#include "src/network/records/signup_success_model.h"
#include "tests/support/reply_fixture.h"

namespace app {
namespace {

using platform::JSONDecoder;
using testing_support::replyFixture;

TEST(SigninRecords, FixturesDecodeWithTheirNestedRecords) {
  auto verified = JSONDecoder::decode<OTPSuccessModel>(replyFixture("VerifyOTP"));
  // The streamed error is evaluated only if the assertion fails, so error() is not called on a
  // good result.
  ASSERT_TRUE(verified.ok()) << verified.error().debugDescription();
  EXPECT_EQ(verified.value().data.firstName, "Julia");
  // Presence and size are asserted before front() is used, because reading an absent or empty list
  // would be undefined behaviour.
  ASSERT_TRUE(verified.value().data.authority);
  ASSERT_EQ(verified.value().data.authority->size(), 1u);
  EXPECT_EQ(verified.value().data.authority->front().authority, "ROLE_PATIENT");

  auto resent = JSONDecoder::decode<ResendOTPModel>(replyFixture("ResendOTP"));
  ASSERT_TRUE(resent.ok()) << resent.error().debugDescription();
  EXPECT_EQ(resent.value().data->isSuccess, true);

  auto sent = JSONDecoder::decode<SentOTPModel>(replyFixture("SentOTP"));
  ASSERT_TRUE(sent.ok()) << sent.error().debugDescription();
  EXPECT_TRUE(sent.value().data.isSuccess);
  EXPECT_EQ(sent.value().data.responseMessage, "OTP sent successfully");

  auto registered = JSONDecoder::decode<SignupSuccessModel>(replyFixture("UserRegister"));
  ASSERT_TRUE(registered.ok()) << registered.error().debugDescription();
  const SignupData& data = registered.value().data;
  EXPECT_EQ(data.userId, 1187);
  EXPECT_EQ(data.studyId, 1);
  // The date stays the text the server sent; decoding neither parses it nor turns it into the
  // form's month-first style.
  EXPECT_EQ(data.dateOfBirth, "1994-07-21");
  // Comparing with false is stricter than EXPECT_FALSE, which an absent optional would also
  // satisfy.
  EXPECT_EQ(data.studyInviteEnabled, false);
  EXPECT_EQ(data.emailEnabled, true);
}

// Absent and empty are different results: a missing authority list gives no value, while [] gives
// a list with no entries. A null flag counts as absent. On these optionals EXPECT_FALSE asks
// whether a value is there.
TEST(SigninRecords, EmptyDataLeavesEveryFieldAbsentAndEmptyAuthorityIsKept) {
  auto verified = JSONDecoder::decode<OTPSuccessModel>(R"({"data": {}})");
  ASSERT_TRUE(verified.ok());
  EXPECT_FALSE(verified.value().data.authToken);
  EXPECT_FALSE(verified.value().data.authority);

  auto registered = JSONDecoder::decode<SignupSuccessModel>(R"({"data": {"authority": [], "pushEnabled": null}})");
  ASSERT_TRUE(registered.ok());
  ASSERT_TRUE(registered.value().data.authority);
  EXPECT_TRUE(registered.value().data.authority->empty());
  EXPECT_FALSE(registered.value().data.pushEnabled);
}

TEST(SigninRecords, NullDataIsAllowedOnlyForTheResendReply) {
  // The unknown member "extra" is ignored, so the server can add keys without breaking this
  // record.
  auto resent = JSONDecoder::decode<ResendOTPModel>(R"({"data": null, "extra": 1})");
  ASSERT_TRUE(resent.ok());
  EXPECT_FALSE(resent.value().data);

  auto verified = JSONDecoder::decode<OTPSuccessModel>(R"({"data": null})");
  ASSERT_FALSE(verified.ok());
  EXPECT_EQ(verified.error().codingPath(), "data");
  // Null for a required member is reported as missing, in other words than a value of the wrong
  // type, which is said not to be in the correct format.
  EXPECT_EQ(verified.error().localizedDescription(), "The data couldn't be read because it is missing.");
  EXPECT_FALSE(JSONDecoder::decode<SignupSuccessModel>(R"({"data": null})").ok());
}

TEST(SigninRecords, WrongTypesAndMissingRequiredMembersFailNamingTheKey) {
  struct Case {
    const char* body;
    const char* path;
  };
  // Values are not converted: "1187" is no number and 1 is no boolean. List positions appear in
  // the path, so a bad first entry is named data.authority[0]. A null entry is refused even though
  // null is accepted for an optional member such as pushEnabled.
  const Case signupCases[] = {
      {R"({"data": {"userId": "1187"}})", "data.userId"},
      {R"({"data": {"pushEnabled": 1}})", "data.pushEnabled"},
      {R"({"data": {"authority": [{"authority": 3}]}})", "data.authority[0].authority"},
      {R"({"data": {"authority": [null]}})", "data.authority[0]"},
  };
  for (const auto& [body, path] : signupCases) {
    auto decoded = JSONDecoder::decode<SignupSuccessModel>(body);
    ASSERT_FALSE(decoded.ok()) << body;
    EXPECT_EQ(decoded.error().codingPath(), path) << body;
  }

  auto token = JSONDecoder::decode<OTPSuccessModel>(R"({"data": {"authToken": 12345}})");
  ASSERT_FALSE(token.ok());
  EXPECT_EQ(token.error().codingPath(), "data.authToken");
  EXPECT_EQ(token.error().localizedDescription(), "The data couldn't be read because it isn't in the correct format.");

  // isSuccess is present and valid here, so the failure shows that responseMessage is required in
  // this record.
  auto sent = JSONDecoder::decode<SentOTPModel>(R"({"data": {"isSuccess": true}})");
  ASSERT_FALSE(sent.ok());
  EXPECT_EQ(sent.error().codingPath(), "data.responseMessage");

  // The message is supplied, leaving the quoted "true" as the one thing to refuse.
  auto resent = JSONDecoder::decode<ResendOTPModel>(R"({"data": {"isSuccess": "true", "responseMessage": "ok"}})");
  ASSERT_FALSE(resent.ok());
  EXPECT_EQ(resent.error().codingPath(), "data.isSuccess");
}

}  // namespace
}  // namespace app
