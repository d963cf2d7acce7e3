/*
 * Drives Router's four request functions against a scripted HTTP back end and checks both ends of
 * each exchange: what the server recorded, and what the completion was handed. The fixture points
 * the shared AppConfig at the local server and puts it back afterwards, because configuration,
 * session, reachability and log sink are process-wide state. Most tests script a reply, send
 * through call(), which pumps the main loop until the completion has run, and then read the
 * recorded requests. Tests that need a foreign thread, an immediate return or the upload path
 * start the request themselves.
 */
#include "src/network/router.h"

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/user_defaults.h"
#include "platform/net/reachability.h"
#include "src/base/app_config.h"
#include "src/base/session_store.h"
#include "src/network/http_start.h"
#include "tests/support/app_test.h"
#include "tests/support/main_loop_wait.h"
#include "tests/support/test_back_end.h"

namespace app {
namespace {

using platform::Data;
using platform::RunLoop;
using testing_support::ScriptedReply;

using RequestFunction = void (Router::*)(WebApiType, Router::Completion);

struct Outcome {
  std::optional<Data> body;
  // Present for an HTTP reply of whatever status, even one judged a failure; absent when the
  // transport broke or the URL could not be built.
  std::optional<platform::HTTPURLResponse> response;
  std::optional<RequestError> error;
  bool onMainThread = false;
  // What the session held when the completion ran.
  std::string tokenSeen;
  // Records whether the key exists in the user defaults, not the value stored under it.
  bool loggedInSeen = false;
};

std::string text(const std::optional<Data>& body) { return body ? platform::stringFromData(*body) : "<none>"; }

class RouterTest : public testing_support::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // A copy of the whole configuration, so a test may change any field, such as the time-out,
    // without undoing it itself.
    saved_ = AppConfig::shared();
    // The two bases differ in their path prefix, so a recorded target shows which one a route was
    // built on: "/api/..." or "/dev/...". Both end in a slash, and the route's path follows
    // directly.
    AppConfig::shared().apiBaseURL = backEnd.baseURL() + "api/";
    AppConfig::shared().developmentBaseURL = backEnd.baseURL() + "dev/";
  }
  void TearDown() override {
    AppConfig::shared() = saved_;
    // Undone here as well as in the offline test, since a failed ASSERT there returns before its
    // own reset.
    platform::Reachability::shared().setReachable(true);
    AppTest::TearDown();
  }

  // Writes both halves of a session, the token and the logged-in flag, because a reply that ends
  // the session is expected to remove both.
  void signIn(const std::string& token = "tok-123") {
    SessionStore::setAccessToken(token);
    platform::UserDefaults::standard().set(true, SessionKey::loggedIn);
  }

  // Sends through a router that the caller lets go at once, and waits for the one completion.
  Outcome call(RequestFunction function, WebApiType route) {
    // Shared with the completion rather than captured by reference: if the wait below gives up, a
    // late completion still writes to live memory.
    auto outcomes = std::make_shared<std::vector<Outcome>>();
    (Router().*function)(std::move(route), [outcomes](auto body, auto response, auto error) {
      // Thread, token and flag are read inside the completion, so a session cleared only after it
      // ran would show up as still signed in.
      outcomes->push_back({std::move(body), std::move(response), std::move(error), RunLoop::main().isMainThread(),
                           SessionStore::accessToken(),
                           platform::UserDefaults::standard().object(SessionKey::loggedIn).has_value()});
    });
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns an Outcome.
    EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return !outcomes->empty(); })) << "no completion";
    // Gives a wrongly repeated completion the chance to run before the count is checked.
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(outcomes->size(), 1u);
    // With no completion, an empty Outcome lets the caller's own checks fail instead of reading
    // the front of an empty vector.
    return outcomes->empty() ? Outcome{} : outcomes->front();
  }

  // GoogleTest builds a new fixture for each test, so requests() starts empty in each one and then
  // accumulates over that test's calls.
  testing_support::TestBackEnd backEnd;

 private:
  AppConfig saved_;
};

TEST_F(RouterTest, JSONRequestCarriesMethodBodyAndHeaders) {
  signIn();
  backEnd.reply("POST", "/api/qir/survey/answer-save", ScriptedReply(200, R"({"data":{"ok":true}})"));
  const auto outcome = call(&Router::requestJSON, WebApiType::SaveSurvey({{"surveyId", "5"}, {"answer", "yes"}}));

  EXPECT_EQ(text(outcome.body), R"({"data":{"ok":true}})");
  ASSERT_TRUE(outcome.response);
  EXPECT_EQ(outcome.response->statusCode, 200);
  EXPECT_FALSE(outcome.error);
  EXPECT_TRUE(outcome.onMainThread);

  const auto requests = backEnd.requests();
  // ASSERT, since the lines below index the first request and would read past the end if none had
  // arrived.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].target, "/api/qir/survey/answer-save");
  // Compared as JSON values, so key order in the sent text does not matter. The nested braces
  // build an object, as each inner pair starts with a string.
  EXPECT_EQ(requests[0].json, (nlohmann::json{{"surveyId", "5"}, {"answer", "yes"}}));
  EXPECT_EQ(requests[0].headers.value("Content-Type"), "application/json");
  EXPECT_EQ(requests[0].headers.value("Authorization"), "Bearer tok-123");
}

TEST_F(RouterTest, CasesWithoutParametersOrWithAQuerySendAnEmptyJSONObject) {
  signIn();
  backEnd.reply("POST", "/api/logout", ScriptedReply(200, R"({"data":{}})"));
  // Replies are scripted by path alone: the request arrives as "/api/otp/sendOtp?type=email" and
  // still gets this one.
  backEnd.reply("POST", "/api/otp/sendOtp", ScriptedReply(200, R"({"data":{}})"));
  EXPECT_FALSE(call(&Router::requestJSON, WebApiType::UserLogout()).error);
  EXPECT_FALSE(call(&Router::requestJSONPassingErrorData, WebApiType::SentOTP({{"type", "email"}})).error);

  const auto requests = backEnd.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].target, "/api/logout");
  EXPECT_EQ(requests[0].body, "{}");
  EXPECT_EQ(requests[0].headers.value("Authorization"), "Bearer tok-123");
  EXPECT_EQ(requests[1].method, "POST");
  EXPECT_EQ(requests[1].target, "/api/otp/sendOtp?type=email");
  EXPECT_EQ(requests[1].body, "{}");
}

TEST_F(RouterTest, SignInCallsCarryNoBearerToken) {
  // A token is stored first, so the missing header below is due to the route and not to an empty
  // session.
  signIn();
  backEnd.reply("POST", "/api/qir/authenticate", ScriptedReply(200, R"({"data":{}})"));
  call(&Router::requestJSONWithoutErrorData,
       WebApiType::UserAuthentication({{"email", "a@b.c"}, {"password", "pw"}, {"deviceId", "d1"}}));

  const auto requests = backEnd.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_FALSE(requests[0].headers.contains("Authorization"));
  // The JSON body names its own type, as the HTTP client's JSON encoding does.
  EXPECT_EQ(requests[0].headers.value("Content-Type"), "application/json");
  EXPECT_EQ(requests[0].json, (nlohmann::json{{"email", "a@b.c"}, {"password", "pw"}, {"deviceId", "d1"}}));
}

TEST_F(RouterTest, DataRequestIsAlwaysAGetWithoutBody) {
  signIn();
  backEnd.reply("GET", "/api/kestrin/surveyImages/getImage", ScriptedReply(200, "\x89PNG-bytes").typed("image/png"));
  // The same path is a POST when sent with requestJSON; here the reply is scripted for GET because
  // requestData sets the method whatever the route's own is.
  backEnd.reply("GET", "/api/qir/survey/answer-save", ScriptedReply(200, "{}"));
  backEnd.reply("GET", "/api/qir/medication/getMedicationTypesByUserId", ScriptedReply(200, "{}"));

  const auto image = call(&Router::requestData, WebApiType::GetSurveyImages({{"imagePath", "a/b c.png"}}));
  EXPECT_EQ(text(image.body), "\x89PNG-bytes");
  EXPECT_FALSE(image.error);
  call(&Router::requestData, WebApiType::SaveSurvey({{"surveyId", "5"}}));  // its body is dropped
  call(&Router::requestData, WebApiType::GetMedicationTypesByUserId({{"userId", "77"}}));

  const auto requests = backEnd.requests();
  ASSERT_EQ(requests.size(), 3u);
  for (const auto& request : requests) {
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.body, "");
    EXPECT_EQ(request.headers.value("Authorization"), "Bearer tok-123");
  }
  // A query value is percent-encoded in full: in "a/b c.png" the slash becomes %2F, so it cannot
  // pass for a path separator, and the space becomes %20 rather than a plus sign.
  EXPECT_EQ(requests[0].target, "/api/kestrin/surveyImages/getImage?imagePath=a%2Fb%20c.png");
  EXPECT_EQ(requests[1].target, "/api/qir/survey/answer-save");
  EXPECT_EQ(requests[2].target, "/api/qir/medication/getMedicationTypesByUserId?userId=77");
}

TEST_F(RouterTest, DevelopmentBaseServesThePhotographInstructions) {
  // Scripted under "/dev/", so the expected page can only come back if the route was built on
  // developmentBaseURL.
  backEnd.reply("GET", "/dev/kestrin/instructionsForPhotograph", ScriptedReply(200, "<html/>").typed("text/html"));
  const auto outcome = call(&Router::requestData, WebApiType::photosInstructions());
  EXPECT_EQ(text(outcome.body), "<html/>");
  ASSERT_EQ(backEnd.requests().size(), 1u);
  EXPECT_FALSE(backEnd.requests()[0].headers.contains("Authorization"));
  EXPECT_FALSE(backEnd.requests()[0].headers.contains("Content-Type"));
}

// The verdict and what each function hands on, by status and body.
TEST_F(RouterTest, FailedRepliesPassTheirBodyByFunctionAndForbiddenOnesEndTheSession) {
  // The three ways a received reply is judged. The status matters little here: a 403 or 500 whose
  // body passes the check still counts as success, with no error.
  enum class Verdict { success, emptyReply, invalidJSON };
  struct Case {
    std::string label;
    RequestFunction function;
    int status;
    std::string body;
    Verdict verdict;
    // An empty string means an empty body was handed on, nullopt that none was.
    std::optional<std::string> bodyPassed;
    bool sessionCleared;
  };
  const std::string html = "<html>denied</html>";
  const std::string json = R"({"error":{"code":403,"message":"Forbidden"}})";
  // The JSON functions accept any JSON, a bare string included, and an empty body at 204. For a
  // body that fails, requestJSONPassingErrorData hands it on, requestJSONWithoutErrorData drops
  // it, and requestJSON hands it on at 403 but not at 200 or 500. Only a 403 that fails the check
  // ends the session; one carrying JSON keeps it. requestData does not judge the body, so its rows
  // succeed and keep the session.
  const std::vector<Case> cases = {
      {"JSON 403 empty", &Router::requestJSON, 403, "", Verdict::emptyReply, "", true},
      {"passing 403 empty", &Router::requestJSONPassingErrorData, 403, "", Verdict::emptyReply, "", true},
      {"without 403 empty", &Router::requestJSONWithoutErrorData, 403, "", Verdict::emptyReply, std::nullopt, true},
      {"JSON 403 html", &Router::requestJSON, 403, html, Verdict::invalidJSON, html, true},
      {"passing 403 html", &Router::requestJSONPassingErrorData, 403, html, Verdict::invalidJSON, html, true},
      {"without 403 html", &Router::requestJSONWithoutErrorData, 403, html, Verdict::invalidJSON, std::nullopt, true},
      {"JSON 403 json", &Router::requestJSON, 403, json, Verdict::success, json, false},
      {"passing 403 json", &Router::requestJSONPassingErrorData, 403, json, Verdict::success, json, false},
      {"without 403 json", &Router::requestJSONWithoutErrorData, 403, json, Verdict::success, json, false},
      {"data 403 empty", &Router::requestData, 403, "", Verdict::success, "", false},
      {"data 403 html", &Router::requestData, 403, html, Verdict::success, html, false},
      {"data 403 json", &Router::requestData, 403, json, Verdict::success, json, false},
      {"JSON 500 html", &Router::requestJSON, 500, html, Verdict::invalidJSON, std::nullopt, false},
      {"passing 500 html", &Router::requestJSONPassingErrorData, 500, html, Verdict::invalidJSON, html, false},
      {"without 500 html", &Router::requestJSONWithoutErrorData, 500, html, Verdict::invalidJSON, std::nullopt, false},
      {"data 500 html", &Router::requestData, 500, html, Verdict::success, html, false},
      {"JSON 200 empty", &Router::requestJSON, 200, "", Verdict::emptyReply, std::nullopt, false},
      {"JSON 204 empty", &Router::requestJSON, 204, "", Verdict::success, "", false},
      {"JSON 200 fragment", &Router::requestJSON, 200, "\"done\"", Verdict::success, "\"done\"", false},
      {"JSON 401 json", &Router::requestJSON, 401, R"({"error":{"code":401,"message":"x"}})", Verdict::success,
       R"({"error":{"code":401,"message":"x"}})", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Repeated for each row, as an earlier row may have cleared the session.
    signIn();
    // Scripted for both methods, because requestData turns the logout route into a GET while the
    // others POST it. The text/plain type shows that the verdict rests on the body: JSON under
    // this label is still accepted.
    backEnd.reply("POST", "/api/logout", ScriptedReply(c.status, c.body).typed("text/plain"));
    backEnd.reply("GET", "/api/logout", ScriptedReply(c.status, c.body).typed("text/plain"));

    const auto outcome = call(c.function, WebApiType::UserLogout());
    EXPECT_EQ(text(outcome.body), c.bodyPassed.value_or("<none>"));
    ASSERT_TRUE(outcome.response);
    EXPECT_EQ(outcome.response->statusCode, c.status);
    switch (c.verdict) {
      case Verdict::success:
        EXPECT_FALSE(outcome.error);
        break;
      case Verdict::emptyReply:
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->kind(), RequestError::Kind::emptyReply);
        EXPECT_EQ(outcome.error->localizedDescription(),
                  "Response could not be serialized, input data was nil or zero length.");
        break;
      case Verdict::invalidJSON:
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->kind(), RequestError::Kind::invalidJSON);
        // rfind with position 0 matches only at the start, so this is a prefix test; the rest of
        // the wording is left open.
        EXPECT_EQ(outcome.error->localizedDescription().rfind("JSON could not be serialized", 0), 0u)
            << outcome.error->localizedDescription();
        break;
    }
    // Cleared before the completion ran, not after.
    EXPECT_EQ(outcome.tokenSeen, c.sessionCleared ? "" : "tok-123");
    EXPECT_EQ(outcome.loggedInSeen, !c.sessionCleared);
  }
}

TEST_F(RouterTest, TransportFailuresCarryThePlatformWordingAndKeepTheSession) {
  std::string closedBase;
  {
    // Lives only for this block. Once it is destroyed nothing listens at its address, which gives
    // a base URL that refuses connections.
    testing_support::TestBackEnd gone;
    closedBase = gone.baseURL() + "api/";
  }
  for (const char* method : {"POST", "GET"}) {
    // The reply promises 4000 bytes and breaks off after 10. Although it is a 200, the completion
    // must see a transport error with neither response nor body.
    backEnd.reply(method, "/api/logout", ScriptedReply(200, std::string(4000, ' ')).droppedAfter(10));
  }
  struct Case {
    std::string label;
    std::function<void()> prepare;
    std::string description;
  };
  const std::vector<Case> cases = {
      {"dropped", [] {}, "The network connection was lost."},
      {"refused", [&] { AppConfig::shared().apiBaseURL = closedBase; }, "Could not connect to the server."},
      {"offline", [] { platform::Reachability::shared().setReachable(false); },
       "The Internet connection appears to be offline."},
  };
  const RequestFunction functions[] = {&Router::requestJSON, &Router::requestJSONPassingErrorData,
                                       &Router::requestJSONWithoutErrorData, &Router::requestData};
  // Each of the 3 failures runs through all 4 functions, 12 calls in all, since a transport
  // failure must look the same whichever function was used.
  for (const auto& c : cases) {
    for (const auto function : functions) {
      SCOPED_TRACE(c.label);
      signIn();
      c.prepare();
      const auto outcome = call(function, WebApiType::UserLogout());
      EXPECT_FALSE(outcome.body);
      EXPECT_FALSE(outcome.response);
      ASSERT_TRUE(outcome.error);
      EXPECT_EQ(outcome.error->kind(), RequestError::Kind::transport);
      EXPECT_EQ(outcome.error->localizedDescription(), c.description);
      EXPECT_EQ(outcome.tokenSeen, "tok-123");
      // Undoes what prepare() changed, so the next round starts from a reachable server; TearDown
      // would come only after all the rounds.
      AppConfig::shared().apiBaseURL = backEnd.baseURL() + "api/";
      platform::Reachability::shared().setReachable(true);
    }
  }
}

// The configured time-out holds for the catalogue's calls and for uploads alike, so a deployment
// (or a walk through a paused server) need not wait the default minute.
TEST_F(RouterTest, TheConfiguredTimeOutEndsASilentCall) {
  // One second against a reply held back for four: the call must end by its time-out well before
  // the answer could arrive.
  AppConfig::shared().requestTimeoutSeconds = 1;
  backEnd.reply("POST", "/api/logout", ScriptedReply(200, "{}").delayedBy(4));
  signIn();
  const auto outcome = call(&Router::requestJSON, WebApiType::UserLogout());
  ASSERT_TRUE(outcome.error);
  EXPECT_EQ(outcome.error->localizedDescription(), "The request timed out.");

  std::optional<RequestError> uploadError;
  // Kept apart from the error, so a completion that reports success ends the wait and fails the
  // next check, instead of looking like silence.
  bool heard = false;
  // Goes past Router, straight to the function uploads start with, and asks for the same delayed
  // reply.
  httpStart(platform::URLRequest(backEnd.baseURL() + "api/logout", "POST"))(
      [&](auto, auto, std::optional<RequestError> error) {
        uploadError = std::move(error);
        heard = true;
      });
  ASSERT_TRUE(testing_support::waitOnMainLoop([&] { return heard; }));
  ASSERT_TRUE(uploadError);
  EXPECT_EQ(uploadError->localizedDescription(), "The request timed out.");
}

TEST_F(RouterTest, UnparsableBaseURLIsReportedThroughTheCompletion) {
  platform::Log::setSink([](platform::Log::Level, std::string_view) {});
  AppConfig::shared().apiBaseURL = "not a url";
  bool called = false;
  // Sent without call(), which pumps the loop itself and so could not show that the completion had
  // not yet run when requestJSON returned.
  Router().requestJSON(WebApiType::UserLogout(), [&](auto body, auto response, auto error) {
    called = true;
    EXPECT_FALSE(body);
    EXPECT_FALSE(response);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), RequestError::Kind::baseURLNotConfigured);
    EXPECT_EQ(error->localizedDescription(), "baseURL could not be configured.");
  });
  EXPECT_FALSE(called) << "the completion runs on a later turn";
  // Draining the loop is enough here, with no timed wait, because nothing goes over the network.
  RunLoop::main().runUntilIdle();
  EXPECT_TRUE(called);
  EXPECT_TRUE(backEnd.requests().empty());
  platform::Log::setSink(nullptr);
}

TEST_F(RouterTest, CompletionRunsOnTheMainLoopWhenCalledFromAnotherThread) {
  backEnd.reply("GET", "/api/notifications/list", ScriptedReply(200, R"({"data":{}})"));
  // The optional tells whether the completion has run, the bool inside it on which thread; hence
  // the double dereference at the end.
  auto onMain = std::make_shared<std::optional<bool>>();
  std::thread caller([onMain] {
    Router().requestData(WebApiType::GetNotification(),
                         [onMain](auto, auto, auto) { *onMain = RunLoop::main().isMainThread(); });
  });
  // The calling thread has ended, and its Router with it, before the main loop is pumped, so the
  // completion can depend on neither.
  caller.join();
  ASSERT_TRUE(testing_support::waitOnMainLoop([&] { return onMain->has_value(); }));
  EXPECT_TRUE(**onMain);
}

// Paths carry user and study ids and dates: the log names the call by its case, on the
// router's lines and on the HTTP client's below them.
TEST_F(RouterTest, LogsCaseNameStatusAndSizeButNoPathTokenQueryOrBody) {
  std::vector<std::string> lines;
  platform::Log::setMinimumLevel(platform::Log::Level::debug);
  // Each line is copied into a string, because the view need not outlive the sink call.
  platform::Log::setSink([&](platform::Log::Level, std::string_view line) { lines.emplace_back(line); });
  signIn("secret-token");
  backEnd.reply("POST", "/api/otp/sendOtp", ScriptedReply(403, "secret-reply"));
  backEnd.reply("POST", "/api/qir/authenticate", ScriptedReply(200, R"({"data":{"authToken":"secret-reply"}})"));
  backEnd.reply("GET", "/api/patientSleep/getPatientSleepInfo/98765/2024-03-01", ScriptedReply(200, R"({"data":[]})"));
  call(&Router::requestJSONPassingErrorData, WebApiType::SentOTP({{"type", "secret-query"}}));
  call(&Router::requestJSON, WebApiType::UserAuthentication({{"password", "secret-body"}}));
  call(&Router::requestData, WebApiType::GetSleepInfo(98765, "2024-03-01"));
  // Taken off before the checks, as the sink holds a reference to the local vector.
  platform::Log::setSink(nullptr);
  platform::Log::setMinimumLevel(platform::Log::Level::info);

  std::string all;
  for (const auto& line : lines) all += line + "\n";
  EXPECT_NE(all.find("SentOTP POST -> 403"), std::string::npos) << all;
  EXPECT_NE(all.find("UserAuthentication POST -> 200"), std::string::npos) << all;
  // The size is that of the scripted body: {"data":[]} is 11 characters.
  EXPECT_NE(all.find("GetSleepInfo GET -> 200, 11 bytes"), std::string::npos) << all;
  // "secret" covers the planted token, query, request body and replies at once. The path words do
  // not clash with the case names that must appear, since the search is case-sensitive: "SentOTP"
  // does not contain "sendOtp", nor "UserAuthentication" "authenticate".
  for (const char* hidden : {"secret", "98765", "2024-03-01", "sendOtp", "authenticate", "getPatientSleepInfo"}) {
    EXPECT_EQ(all.find(hidden), std::string::npos) << hidden << " in\n" << all;
  }
}

}  // namespace
}  // namespace app
