#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "platform/foundation/user_defaults.h"
#include "src/base/session_store.h"
#include "src/components/screen_request.h"
#include "src/network/reply_texts.h"
#include "src/signin/enter_otp_view_model.h"
#include "src/base/error_alert_title.h"
#include "src/signin/login_view_model.h"
#include "src/signin/signup_view_model.h"
#include "tests/support/app_back_end.h"
#include "tests/support/app_test.h"
#include "tests/support/main_loop_wait.h"

namespace app {
namespace {

using platform::UserDefaults;
using testing_support::ScriptedReply;

struct Reported {
  bool called = false;
  std::optional<std::string> error;
  std::optional<std::string> name;
};

class SessionViewModelsTest : public testing_support::AppTest {
 protected:
  // Sends the call over the real client and decodes the reply as the screen's request would.
  template <typename Model>
  Reported fetch(WebApiType route, RouterSend send, DecodeFunction<Model> decode) {
    auto reported = std::make_shared<Reported>();
    routerStart(std::move(route), send)([reported, decode](ReplyBody body, ReplyResponse response, ReplyFailure failure) {
      decode(body, response, failure, [reported](std::optional<Model> model, std::optional<FailureModel> envelope,
                                                 std::optional<std::string> text) {
        reported->called = true;
        reported->error = envelope ? std::optional<std::string>(envelope->error.message) : text;
        if constexpr (std::is_same_v<Model, std::string>) reported->name = model;
      });
    });
    EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return reported->called; }));
    return *reported;
  }

  Reported signIn(const std::string& replyBody) {
    backEnd.reply("POST", "qir/authenticate", ScriptedReply(200, replyBody));
    return fetch<std::string>(LoginViewModel::route("ana@example.org", "Secret#12"), RouterSend::jsonWithoutErrorData,
                              &LoginViewModel::decodeSession);
  }

  Reported signUp(const std::string& replyBody) {
    backEnd.reply("POST", "qir/registerUser", ScriptedReply(200, replyBody));
    return fetch<SignupSuccessModel>(WebApiType::UserRegister({{"email", "ana@example.org"}}),
                                     RouterSend::jsonWithoutErrorData, &SignupViewModel::decodeRegistration);
  }

  // Keys an earlier participant left, which a new session must not keep.
  void leaveEarlierSession() {
    auto& defaults = UserDefaults::standard();
    for (const char* key : {SessionKey::emailID, SessionKey::phone, SessionKey::healthConditions}) {
      defaults.set("earlier", key);
    }
    defaults.set(7, SessionKey::userId);
    defaults.set(true, SessionKey::pushEnabled);
  }

  testing_support::AppBackEnd backEnd;
};

TEST_F(SessionViewModelsTest, SignInSendsTheCredentialsWithoutBearerAndStoresTheSession) {
  UserDefaults::standard().set("push-token", SessionKey::fcmToken);
  const Reported reported = signIn(R"({"data":{"authToken":"tok","firstName":"ana","lastName":"smith",
      "status":"TERMS_ACCEPTED","dateOfBirth":"02/28/1990","email":"ana@example.org","phoneNumber":"5551234567",
      "userId":42,"studyId":3,"imageUrl":"https://img/x.jpg","imageName":"x.jpg","pushEnabled":true,
      "emailEnabled":false,"studyInviteEnabled":true,"healthConditions":"ECZEMA","tasksCreated":true}})");

  EXPECT_EQ(reported.error, std::nullopt);
  EXPECT_EQ(reported.name, "Ana Smith");
  const auto sent = backEnd.requests().at(0);
  EXPECT_EQ(sent.json,
            (nlohmann::json{{"email", "ana@example.org"}, {"password", "Secret#12"}, {"deviceId", "push-token"}}));
  EXPECT_FALSE(sent.headers.value("Authorization").has_value());

  auto& defaults = UserDefaults::standard();
  EXPECT_EQ(SessionStore::accessToken(), "tok");
  EXPECT_EQ(defaults.stringForKey(SessionKey::userName), "Ana Smith");
  EXPECT_EQ(defaults.stringForKey(SessionKey::userApprovalStatus), "TERMS_ACCEPTED");
  EXPECT_EQ(defaults.integerForKey(SessionKey::userId), 42);
  EXPECT_EQ(defaults.stringForKey(SessionKey::studySelected), "3");
  EXPECT_EQ(defaults.stringForKey(SessionKey::imageName), "x.jpg");
  EXPECT_FALSE(defaults.boolForKey(SessionKey::isNewUser));
  EXPECT_FALSE(defaults.boolForKey(SessionKey::emailEnabled));
  EXPECT_TRUE(defaults.object(SessionKey::emailEnabled).has_value());
  EXPECT_FALSE(defaults.object(SessionKey::loggedIn).has_value()) << "signed in only once the code is accepted";
}

TEST_F(SessionViewModelsTest, SignInRemovesWhatTheReplyLeavesOut) {
  leaveEarlierSession();
  const Reported reported = signIn(
      R"({"data":{"authToken":"tok","firstName":"ana","lastName":"smith","status":"NEW","dateOfBirth":"1990"}})");

  ASSERT_EQ(reported.error, std::nullopt);
  auto& defaults = UserDefaults::standard();
  for (const char* key : {SessionKey::emailID, SessionKey::phone, SessionKey::healthConditions, SessionKey::userId,
                          SessionKey::pushEnabled}) {
    EXPECT_FALSE(defaults.object(key).has_value()) << key;
  }
  EXPECT_EQ(defaults.stringForKey(SessionKey::studySelected), "0");
  EXPECT_EQ(defaults.stringForKey(SessionKey::imageURL), "");
  EXPECT_EQ(defaults.stringForKey(SessionKey::imageName), "");
  EXPECT_TRUE(defaults.boolForKey(SessionKey::isNewUser));
  EXPECT_EQ(backEnd.requests().at(0).json->at("deviceId"), "");
}

TEST_F(SessionViewModelsTest, IncompleteOrRefusedSignInWritesNothingAndReportsOnce) {
  struct Case {
    const char* reply;
    std::string error;
  };
  const Case cases[] = {
      {R"({"data":{"authToken":"tok","firstName":"a","lastName":"b","status":"NEW"}})", reply_texts::unexpectedReply},
      {R"({"data":{}})", reply_texts::unexpectedReply},
      {R"({"error":{"code":401,"message":"Bad credentials"}})", "Bad credentials"},
      {R"({"nothing":true})", reply_texts::noDataFound},
  };
  for (const Case& c : cases) {
    const Reported reported = signIn(c.reply);
    EXPECT_EQ(reported.error, c.error) << c.reply;
    EXPECT_FALSE(SessionStore::storedAccessToken().has_value()) << c.reply;
    EXPECT_FALSE(UserDefaults::standard().object(SessionKey::userName).has_value()) << c.reply;
  }
}

TEST_F(SessionViewModelsTest, RegistrationStoresANewParticipant) {
  leaveEarlierSession();
  const Reported reported = signUp(R"({"data":{"authToken":"tok","firstName":"ana","lastName":"smith",
      "userId":9,"dateOfBirth":"02/28/1990","email":"ana@example.org","emailEnabled":true}})");

  ASSERT_EQ(reported.error, std::nullopt);
  auto& defaults = UserDefaults::standard();
  EXPECT_EQ(SessionStore::accessToken(), "tok");
  EXPECT_EQ(defaults.stringForKey(SessionKey::userName), "Ana Smith");
  EXPECT_EQ(defaults.stringForKey(SessionKey::emailID), "ana@example.org");
  EXPECT_EQ(defaults.integerForKey(SessionKey::userId), 9);
  EXPECT_EQ(defaults.stringForKey(SessionKey::studySelected), "0");
  EXPECT_TRUE(defaults.boolForKey(SessionKey::isNewUser));
  EXPECT_TRUE(defaults.boolForKey(SessionKey::emailEnabled));
  for (const char* key : {SessionKey::phone, SessionKey::healthConditions, SessionKey::pushEnabled}) {
    EXPECT_FALSE(defaults.object(key).has_value()) << key;
  }
  EXPECT_FALSE(defaults.object(SessionKey::userApprovalStatus).has_value());
}

TEST_F(SessionViewModelsTest, RegistrationWithoutARequiredMemberOrAReadableErrorStillAnswers) {
  for (const char* reply : {R"({"data":{"authToken":"tok","firstName":"a","lastName":"b","dateOfBirth":"x"}})",
                            R"({"data":{"authToken":"tok","userId":"9"}})", R"({"error":{"text":"broken"}})"}) {
    const Reported reported = signUp(reply);
    ASSERT_TRUE(reported.error.has_value()) << reply;
    EXPECT_EQ(alertTitleForError(reported.error, ErrorTitleList::signUp), requestTakingLongerTitle) << reply;
    EXPECT_FALSE(SessionStore::storedAccessToken().has_value()) << reply;
  }
}

TEST_F(SessionViewModelsTest, VerificationStoresTheTokenOrReportsTheCatchAll) {
  SessionStore::setAccessToken("sign-in-token");
  const auto verify = [&](const std::string& reply) {
    backEnd.reply("POST", "otp/verifyOtp", ScriptedReply(200, reply));
    return fetch<OTPSuccessModel>(WebApiType::VerifyOTP({{"code", "1234"}}), RouterSend::json,
                                  &EnterOTPViewModel::handleVerifyOTPResponse);
  };

  EXPECT_EQ(verify(R"({"data":{}})").error, requestTakingLongerTitle);
  EXPECT_EQ(verify(R"({"other":1})").error, requestTakingLongerTitle);
  EXPECT_EQ(SessionStore::accessToken(), "sign-in-token");
  EXPECT_EQ(backEnd.requests().at(0).headers.value("Authorization"), "Bearer sign-in-token");

  EXPECT_EQ(verify(R"({"data":{"authToken":"verified"}})").error, std::nullopt);
  EXPECT_EQ(SessionStore::accessToken(), "verified");
}

// The registration of an address is one thing until its reply comes, and in doubt it is never
// sent again before a sign-in with its address and password tells whether the back end holds it:
// held, nothing goes and the sign-in's session is the participant's; refused, it goes again under
// its key, whatever the case of the address's letters; the sign-in failing too, nothing goes.
// Another address is another person's registration under a key of its own. The reply ends it, so
// the next sign-up (the same address told it exists) is another registration under a new key.
TEST_F(SessionViewModelsTest, ARegistrationInDoubtIsSettledByASignInBeforeItGoesAgain) {
  struct Sent {
    SignUpOutcome outcome;
    std::string key;
    std::size_t registrations = 0;
  };
  const auto signUp = [&](const std::string& email, std::vector<ScriptedReply> signIns, ScriptedReply reply,
                          const std::string& lastName = "smith") {
    backEnd.reply("POST", "qir/registerUser", std::move(reply));
    if (!signIns.empty()) backEnd.replyInTurn("POST", "qir/authenticate", std::move(signIns));
    const auto registrations = [&] {
      std::size_t sent = 0;
      for (const auto& request : backEnd.requests()) sent += request.path == "/api/qir/registerUser" ? 1 : 0;
      return sent;
    };
    const std::size_t before = registrations();
    auto screen = std::make_shared<platform::UIViewController>();
    SignupViewModel newForm;
    std::optional<SignUpOutcome> told;
    newForm.signUp(screen,
                   {{"email", email}, {"password", "Secret#R5"}, {"firstName", "ana"}, {"lastName", lastName},
                    {"dateOfBirth", "02/28/1990"}},
                   [&told](SignUpOutcome outcome) { told = outcome; });
    EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return told.has_value(); }));
    Sent sent{told.value_or(SignUpOutcome{}), "", registrations() - before};
    for (const auto& request : backEnd.requests()) {
      if (request.path == "/api/qir/registerUser") sent.key = request.headers.value("Idempotency-Key").value_or("");
    }
    return sent;
  };
  const ScriptedReply accepted(200, R"({"data":{"authToken":"tok","firstName":"ana","lastName":"smith",
      "userId":9,"dateOfBirth":"02/28/1990"}})");
  const ScriptedReply signsIn(200, R"({"data":{"authToken":"found","firstName":"ana","lastName":"smith",
      "status":"ACTIVE","userId":9,"dateOfBirth":"02/28/1990"}})");
  const ScriptedReply refused(401, R"({"error":{"code":401,"message":"Bad credentials"}})");
  const ScriptedReply lostReply = ScriptedReply().closedWithoutReply();

  const Sent first = signUp("ana@example.org", {}, lostReply);
  EXPECT_TRUE(first.outcome.inDoubt);
  ASSERT_EQ(first.key.size(), 32u);
  const Sent other = signUp("ben@example.org", {}, lostReply);
  EXPECT_NE(other.key, first.key) << "another address before the first's reply: another person's registration";
  const Sent again = signUp("ben@example.org", {refused}, lostReply);
  EXPECT_EQ(again.registrations, 1u) << "not held: sent again";
  EXPECT_EQ(again.key, other.key) << "that person's own";
  const Sent unread = signUp("Ana@Example.ORG", {ScriptedReply().closedWithoutReply()}, accepted);
  EXPECT_TRUE(unread.outcome.inDoubt);
  EXPECT_EQ(unread.registrations, 0u) << "the sign-in failed too: nothing goes";
  const Sent held = signUp("Ana@Example.ORG", {signsIn}, accepted, "smyth");
  EXPECT_EQ(held.registrations, 0u) << "held: nothing goes";
  EXPECT_FALSE(held.outcome.inDoubt);
  EXPECT_FALSE(held.outcome.failure);
  EXPECT_TRUE(held.outcome.asFirstGiven) << "the account keeps the last name first sent";
  EXPECT_EQ(SessionStore::accessToken(), "found") << "the sign-in's session is the participant's";

  // Back at sign-in with no session, so only the reply tells the keys apart.
  UserDefaults::standard().removeObject(SessionKey::userId);
  const Sent exists = signUp(
      "ana@example.org", {},
      ScriptedReply(409, R"({"error":{"code":409,"message":"An account with this email address already exists"}})"));
  EXPECT_NE(exists.key, first.key) << "the read ended the first registration of the address";
  ASSERT_TRUE(exists.outcome.failure);
  EXPECT_EQ(exists.outcome.failure->code, 409);
  EXPECT_NE(signUp("ana@example.org", {}, accepted).key, exists.key) << "told it exists, the next is new again";
}

}  // namespace
}  // namespace app
