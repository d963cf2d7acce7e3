/*
 * Checks how the shared Messaging object passes on a registration token, and how the Firebase and
 * Firestore state is counted. Setting a token reaches the delegate at once, while a token query
 * answers through the main run loop, so a test drains the loop before it relies on the captured
 * answer.
 */
#include "platform/cloud/messaging.h"

#include <gtest/gtest.h>

#include "platform/cloud/firebase_app.h"
#include "platform/cloud/firestore.h"
#include "platform/foundation/run_loop.h"
#include "tests/support/app_test.h"

namespace platform {
namespace {

class CloudTest : public testing_support::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // These objects are shared by the whole process, so their state is reset before each test.
    Messaging::messaging().reset();
    FirebaseApp::reset();
    Firestore::reset();
  }
};

class TokenRecorder : public MessagingDelegate {
 public:
  void didReceiveRegistrationToken(Messaging&, const std::optional<std::string>& token) override {
    tokens.push_back(token);
  }
  std::vector<std::optional<std::string>> tokens;
};

TEST_F(CloudTest, ANewRegistrationTokenReachesTheDelegateAndTheTokenQuery) {
  auto recorder = std::make_shared<TokenRecorder>();
  Messaging::messaging().delegate = recorder;
  Messaging::messaging().setRegistrationToken("fcm-1");
  ASSERT_EQ(recorder->tokens.size(), 1u);
  EXPECT_EQ(recorder->tokens[0], "fcm-1");

  std::optional<std::string> answered;
  Messaging::messaging().token([&](auto token, auto) { answered = token; });
  EXPECT_FALSE(answered) << "answered on a later turn";
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(answered, "fcm-1");
  EXPECT_EQ(Messaging::messaging().tokenRequests(), 1);
}

TEST_F(CloudTest, WithoutATokenTheQueryAnswersAnError) {
  std::optional<std::string> error;
  Messaging::messaging().token([&](auto, auto why) { error = why; });
  RunLoop::main().runUntilIdle();
  EXPECT_TRUE(error);
}

TEST_F(CloudTest, ConfigureAndDocumentStoreInstancesAreCounted) {
  EXPECT_FALSE(FirebaseApp::isConfigured());
  FirebaseApp::configure();
  EXPECT_TRUE(FirebaseApp::isConfigured());
  // The number alive is compared with a baseline, since other holders may exist; the number made
  // counts from the reset and stays 1 after the store is released.
  int aliveBefore = Firestore::instancesAlive();
  { auto store = Firestore::firestore(); EXPECT_EQ(Firestore::instancesAlive(), aliveBefore + 1); }
  EXPECT_EQ(Firestore::instancesMade(), 1);
  EXPECT_EQ(Firestore::instancesAlive(), aliveBefore);
}

}  // namespace
}  // namespace platform
