// The envelope and sign-in reply models read by every decoding operation.
#include <gtest/gtest.h>

#include "platform/foundation/coding/json_decoder.h"
#include "platform/foundation/coding/json_encoder.h"
#include "src/network/records/failure_model.h"
#include "src/network/records/forgot_pass_model.h"
#include "src/network/records/success_model.h"

namespace app {
namespace {

using platform::JSONDecoder;

TEST(EnvelopeModelsTest, SignInReplyFollowsItsFieldTableStrictly) {
  // A null optional field reads as absent, whereas an empty list stays a present list with no
  // entries.
  auto nullPush = JSONDecoder::decode<SuccessModel>(R"({"data":{"pushEnabled":null,"authority":[]}})");
  ASSERT_TRUE(nullPush.ok());
  EXPECT_FALSE(nullPush.value().data.pushEnabled);
  ASSERT_TRUE(nullPush.value().data.authority);
  EXPECT_TRUE(nullPush.value().data.authority->empty());

  struct Case {
    const char* body;
    const char* path;
  };
  // Nothing is converted: 1 is no boolean, 1.5 no whole number, and a plain text no authority
  // record. Null is accepted for the optional pushEnabled above but not for "data" itself.
  const Case failing[] = {
      {R"({"data":{"pushEnabled":1}})", "data.pushEnabled"},
      {R"({"data":{"userId":1.5}})", "data.userId"},
      {R"({"data":{"authority":["ROLE_PATIENT"]}})", "data.authority[0]"},
      {R"({"data":{"authority":{}}})", "data.authority"},
      {R"({"data":null})", "data"},
  };
  for (const auto& c : failing) {
    auto decoded = JSONDecoder::decode<SuccessModel>(c.body);
    ASSERT_FALSE(decoded.ok()) << c.body;
    // The path names the innermost value that failed, with a list position in brackets, as in
    // "data.authority[0]".
    EXPECT_EQ(decoded.error().codingPath(), c.path);
  }
}

TEST(EnvelopeModelsTest, FailureAndAcknowledgementNeedEveryField) {
  // The additional "data" member does not disturb decoding; only the envelope's own fields count.
  auto failure = JSONDecoder::decode<FailureModel>(R"({"error":{"code":403,"message":"Expired"},"data":{}})");
  ASSERT_TRUE(failure.ok());
  EXPECT_EQ(failure.value().error.code, 403);
  EXPECT_EQ(failure.value().error.message, "Expired");
  // The code is given as the text "403", which is not turned into a number. The next check does
  // the same with "true" for a boolean.
  EXPECT_FALSE(JSONDecoder::decode<FailureModel>(R"({"error":{"code":"403","message":"m"}})").ok());
  EXPECT_FALSE(JSONDecoder::decode<ForgotPassModel>(R"({"data":{"isSuccess":"true","responseMessage":"m"}})").ok());
}

TEST(EnvelopeModelsTest, EncodingWritesTheKeysInOrderAndLeavesOutAbsentFields) {
  // Only three fields are set. The others must be left out of the output entirely, not written as
  // null.
  SuccessModel login;
  login.data.authToken = "t";
  login.data.userId = 7;
  login.data.authority = std::vector<Authority>{Authority{"ROLE_PATIENT"}};
  // Comparing the dumped text, not a parsed tree, is what makes the order of the keys part of the
  // check.
  EXPECT_EQ(platform::JSONEncoder::encode(login).dump(),
            R"({"data":{"authToken":"t","userId":7,"authority":[{"authority":"ROLE_PATIENT"}]}})");
  EXPECT_EQ(platform::JSONEncoder::encode(ForgotPassModel{{true, "Saved"}}).dump(),
            R"({"data":{"isSuccess":true,"responseMessage":"Saved"}})");
}

}  // namespace
}  // namespace app
