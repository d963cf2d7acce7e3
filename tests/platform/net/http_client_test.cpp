#include "platform/net/http_client.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <thread>
#include <variant>

#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/net/multipart_form_data.h"
#include "platform/net/reachability.h"
#include "platform/net/transport_security.h"
#include "platform/net/url_query.h"
#include "tests/support/app_test.h"
#include "tests/support/main_loop_wait.h"
#include "tests/support/test_back_end.h"

namespace {

using platform::Data;
using platform::HTTPClient;
using platform::HTTPReply;
using platform::RunLoop;
using platform::URLError;
using platform::URLRequest;
using testing_support::ScriptedReply;

const std::string atsWording =
    "The resource could not be loaded because the App Transport Security policy requires the use of a secure "
    "connection.";

// A port on 127.0.0.1 that nothing listens on.
int unusedPort() {
  const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(probe);
  return ntohs(address.sin_port);
}

class HTTPClientTest : public testing_support::AppTest {
 protected:
  testing_support::TestBackEnd backEnd;

  std::string url(const std::string& path) const { return backEnd.baseURL() + path; }

  HTTPReply send(URLRequest request) {
    auto reply = std::make_shared<std::optional<HTTPReply>>();
    HTTPClient::shared().send(std::move(request), [reply](HTTPReply received) { *reply = std::move(received); });
    EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return reply->has_value(); })) << "no reply came";
    return reply->value_or(HTTPReply{});
  }

  std::string bodyText(const HTTPReply& reply) const { return reply.data ? platform::stringFromData(*reply.data) : "<none>"; }
};

TEST_F(HTTPClientTest, EveryMethodReachesTheServerWithItsBody) {
  struct Case {
    std::string method;
    std::optional<std::string> body;
  };
  const std::vector<Case> cases = {
      {"GET", std::nullopt}, {"POST", "posted"}, {"POST", std::nullopt}, {"PUT", "put"},
      {"PATCH", "patched"},  {"DELETE", "gone"}, {"OPTIONS", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    backEnd.reply(c.method, "/items/7", ScriptedReply(200, "answer to " + c.method));
    URLRequest request(url("items/7"), c.method);
    if (c.body) request.body = platform::dataFromString(*c.body);
    const auto reply = send(request);
    ASSERT_FALSE(reply.error);
    EXPECT_EQ(reply.response->statusCode, 200);
    EXPECT_EQ(bodyText(reply), "answer to " + c.method);
    const auto received = backEnd.requests().back();
    EXPECT_EQ(received.method, c.method);
    EXPECT_EQ(received.path, "/items/7");
    EXPECT_EQ(received.body, c.body.value_or(""));
  }
}

TEST_F(HTTPClientTest, HeadGetsTheHeadersAndNoBody) {
  backEnd.reply("HEAD", "/file", ScriptedReply(200, "not sent").header("X-Size", "8"));
  const auto reply = send(URLRequest(url("file"), "HEAD"));
  ASSERT_FALSE(reply.error);
  EXPECT_EQ(reply.response->headers.value("x-size"), "8");
  EXPECT_EQ(bodyText(reply), "");
}

TEST_F(HTTPClientTest, HeadersArriveInTheOrderGiven) {
  URLRequest request(url("ordered"));
  request.headers = {{"X-Zeta", "1"}, {"Authorization", "Bearer abc"}, {"Accept", "application/json"}, {"X-Empty", ""},
                     {"X-Alpha", "2"}};
  send(request);

  const auto received = backEnd.requests().back();
  std::vector<platform::HTTPHeaders::Field> ours;
  for (const auto& field : received.headers) {
    for (const auto& [name, value] : request.headers) {
      if (platform::headerNamesEqual(field.first, name)) ours.push_back(field);
    }
  }
  EXPECT_EQ(ours, request.headers.fields()) << "each header once, in order, the default Accept replaced";
}

TEST_F(HTTPClientTest, AHeaderWithALineBreakIsRefusedBeforeSending) {
  std::vector<std::string> logged;
  platform::Log::setSink([&](platform::Log::Level, std::string_view line) { logged.emplace_back(line); });
  const std::pair<std::string, std::string> forged[] = {
      {"Authorization", "Bearer abc\r\nX-Admin: yes"},
      {"Authorization", "Bearer abc\nX-Admin: yes"},
      {"X-Note\r\nX-Admin", "yes"},
      {"Authorization", std::string("Bearer abc\0X-Admin: yes", 23)},
  };
  for (const auto& [name, value] : forged) {
    URLRequest request(url("forged"));
    request.headers.add(name, value);
    const HTTPReply reply = send(request);
    ASSERT_TRUE(reply.error) << name;
    EXPECT_EQ(reply.error->localizedDescription(), "bad URL");
  }
  platform::Log::setSink(nullptr);
  EXPECT_TRUE(backEnd.requests().empty()) << "nothing reached the server";
  EXPECT_EQ(logged.front(), "HTTP request refused: the value of header Authorization holds a line break");
  for (const auto& line : logged) EXPECT_EQ(line.find("abc"), std::string::npos) << "the value is never logged";
}

TEST_F(HTTPClientTest, JSONBodyIsSentAsWrittenWithItsContentType) {
  URLRequest request(url("json"), "POST");
  request.setJSONBody(nlohmann::ordered_json{{"zeta", 1}, {"alpha", {true, nullptr, "é"}}});
  send(request);
  auto received = backEnd.requests().back();
  EXPECT_EQ(received.body, R"({"zeta":1,"alpha":[true,null,"é"]})");
  EXPECT_EQ(received.json, (nlohmann::json{{"zeta", 1}, {"alpha", {true, nullptr, "é"}}}));
  EXPECT_EQ(received.headers.value("Content-Type"), "application/json");

  URLRequest typed(url("json"), "PUT");
  typed.headers.add("Content-Type", "application/json; charset=utf-8");
  typed.setJSONBody(nlohmann::json::object());
  send(typed);
  received = backEnd.requests().back();
  EXPECT_EQ(received.body, "{}");
  EXPECT_EQ(received.headers.value("Content-Type"), "application/json; charset=utf-8") << "the caller's type stays";
}

TEST_F(HTTPClientTest, QueryParametersArriveDecodedAsWritten) {
  const platform::QueryParameters parameters = {
      {"q", "a b&c=d"}, {"email", "x+y@z.com"}, {"path", "/é?"}, {"empty", ""}, {"q", "second"}};
  send(URLRequest(platform::urlByAppendingQuery(url("search"), parameters)));
  auto received = backEnd.requests().back();
  EXPECT_EQ(received.target, "/search?q=a%20b%26c%3Dd&email=x%2By%40z.com&path=%2F%C3%A9%3F&empty=&q=second");
  EXPECT_EQ(received.query, (std::multimap<std::string, std::string>{
                                {"q", "a b&c=d"}, {"q", "second"}, {"email", "x+y@z.com"}, {"path", "/é?"}, {"empty", ""}}));

  send(URLRequest(platform::urlByAppendingQuery(url("search?page=2#top"), {{"size", "10"}})));
  received = backEnd.requests().back();
  EXPECT_EQ(received.target, "/search?page=2&size=10") << "joins an existing query, keeps the fragment off the wire";
}

TEST_F(HTTPClientTest, MultipartPartsArriveAsTheServerParsesThem) {
  Data image = {0xFF, 0xD8, 0x00, '\r', '\n', '-', '-', 0x7F, 0xFF, 0xD9};
  platform::MultipartFormData form("14737809831466499882746641449");
  form.append("title", "Morning \"itch\"\r\nline two");
  form.append("empty", "");
  form.appendFile("media", "velm.jpg", "image/jpg", image);
  URLRequest request(url("upload"), "POST");
  request.headers.add("Content-Type", "text/plain");
  request.setMultipartBody(form);
  send(request);

  const auto received = backEnd.requests().back();
  EXPECT_EQ(received.headers.value("Content-Type"), "multipart/form-data; boundary=14737809831466499882746641449");
  ASSERT_EQ(received.parts.size(), 3u);
  const auto part = [&](const std::string& name) {
    for (const auto& p : received.parts) {
      if (p.name == name) return p;
    }
    ADD_FAILURE() << "no part " << name;
    return testing_support::ReceivedPart{};
  };
  EXPECT_EQ(part("title").content, "Morning \"itch\"\r\nline two");
  EXPECT_EQ(part("title").fileName, "");
  EXPECT_EQ(part("empty").content, "");
  EXPECT_EQ(part("media").fileName, "velm.jpg");
  EXPECT_EQ(part("media").contentType, "image/jpg");
  EXPECT_EQ(part("media").content, platform::stringFromData(image));
}

TEST_F(HTTPClientTest, LargeBodyArrivesWhole) {
  Data body(3 * 1024 * 1024);
  for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<std::uint8_t>(i * 31 + 7);
  URLRequest request(url("big"), "PUT");
  request.headers.add("Content-Type", "application/octet-stream");
  request.body = body;
  const auto reply = send(request);
  ASSERT_FALSE(reply.error);
  EXPECT_EQ(reply.response->statusCode, 404);
  const auto received = backEnd.requests();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_TRUE(received[0].body == platform::stringFromData(body));
}

// Every reply waiting for the main loop holds its body, so a body of an announced length takes
// just that room, not the slack of a buffer grown by doubling.
TEST_F(HTTPClientTest, ABodyOfAnAnnouncedLengthTakesJustItsRoom) {
  const std::string picture(3'000'000, 'x');
  backEnd.reply("GET", "/picture", ScriptedReply(200, picture).typed("image/jpeg"));
  // Read in the completion itself: a copy of the reply would hide the slack.
  auto held = std::make_shared<std::optional<std::pair<std::size_t, std::size_t>>>();
  HTTPClient::shared().send(URLRequest(url("picture")), [held](HTTPReply reply) {
    if (reply.data) *held = std::pair(reply.data->size(), reply.data->capacity());
  });
  ASSERT_TRUE(testing_support::waitOnMainLoop([&] { return held->has_value(); })) << "no body came";
  EXPECT_EQ((*held)->first, picture.size());
  EXPECT_EQ((*held)->second, picture.size());
}

TEST_F(HTTPClientTest, NoStatusIsAnError) {
  for (const int status : {200, 201, 204, 400, 401, 403, 404, 409, 422, 500, 502, 503}) {
    SCOPED_TRACE(status);
    const std::string body = status == 204 ? "" : R"({"status":)" + std::to_string(status) + "}";
    backEnd.reply("GET", "/status", ScriptedReply(status, body).header("X-B", "b").header("X-A", "a"));
    const auto reply = send(URLRequest(url("status")));
    ASSERT_FALSE(reply.error) << reply.error->localizedDescription();
    EXPECT_EQ(reply.response->statusCode, status);
    EXPECT_EQ(bodyText(reply), body);
    EXPECT_EQ(reply.response->headers.value("x-b"), "b");
    EXPECT_EQ(reply.response->headers.value("X-A"), "a");
  }
}

TEST_F(HTTPClientTest, UnscriptedRouteAnswers404WithAnEmptyBody) {
  const auto reply = send(URLRequest(url("nowhere"), "POST"));
  ASSERT_FALSE(reply.error);
  EXPECT_EQ(reply.response->statusCode, 404);
  EXPECT_EQ(bodyText(reply), "");
}

TEST_F(HTTPClientTest, RepliesScriptedInTurnAnswerOneRequestEachAndTheLastKeepsAnswering) {
  backEnd.replyInTurn("POST", "/step", {ScriptedReply(200, "first"), ScriptedReply(201, "second")});
  backEnd.replyInTurn("GET", "/step", {ScriptedReply(200, "other route")});
  std::vector<std::string> answers;
  for (int request = 0; request < 3; ++request) {
    const auto reply = send(URLRequest(url("step"), "POST"));
    answers.push_back(std::to_string(reply.response ? reply.response->statusCode : 0) + " " + bodyText(reply));
  }
  EXPECT_EQ(answers, (std::vector<std::string>{"200 first", "201 second", "201 second"}));
  EXPECT_EQ(bodyText(send(URLRequest(url("step")))), "other route") << "each method and path keeps its own turn";

  backEnd.replyInTurn("POST", "/step", {ScriptedReply(200, "again")});
  EXPECT_EQ(bodyText(send(URLRequest(url("step"), "POST"))), "again") << "scripting a route anew starts from its first reply";
}

TEST_F(HTTPClientTest, RedirectsAreFollowedAndTheLastReplyIsGiven) {
  backEnd.reply("GET", "/old", ScriptedReply(302).header("Location", "/new").header("X-Old", "1"));
  backEnd.reply("GET", "/new", ScriptedReply(200, "moved"));
  const auto reply = send(URLRequest(url("old")));
  ASSERT_FALSE(reply.error);
  EXPECT_EQ(reply.response->statusCode, 200);
  EXPECT_EQ(reply.response->url, url("new"));
  EXPECT_FALSE(reply.response->headers.contains("X-Old"));
  EXPECT_EQ(bodyText(reply), "moved");
}

TEST_F(HTTPClientTest, FailuresCarryThePlatformWording) {
  struct Case {
    std::string name;
    std::function<URLRequest()> prepare;
    URLError::Code code;
    std::string description;
  };
  const std::vector<Case> cases = {
      {"reply later than the timeout",
       [&] {
         backEnd.reply("GET", "/slow", ScriptedReply(200, "late").delayedBy(3));
         URLRequest request(url("slow"));
         request.timeoutInterval = 0.3;
         return request;
       },
       URLError::Code::timedOut, "The request timed out."},
      {"connection dropped mid-reply",
       [&] {
         backEnd.reply("GET", "/cut", ScriptedReply(200, std::string(4000, 'x')).droppedAfter(100));
         return URLRequest(url("cut"));
       },
       URLError::Code::networkConnectionLost, "The network connection was lost."},
      {"refused connection",
       [] { return URLRequest("http://127.0.0.1:" + std::to_string(unusedPort()) + "/"); },
       URLError::Code::cannotConnectToHost, "Could not connect to the server."},
      {"network unreachable",
       [&] {
         platform::Reachability::shared().setReachable(false);
         return URLRequest(url("never"));
       },
       URLError::Code::notConnectedToInternet, "The Internet connection appears to be offline."},
      {"not http", [] { return URLRequest("file:///etc/passwd"); }, URLError::Code::unsupportedURL,
       "unsupported URL"},
      {"redirect to a file",
       [&] {
         backEnd.reply("POST", "/to-file", ScriptedReply(307).header("Location", "file:///etc/passwd"));
         URLRequest request(url("to-file"), "POST");
         request.body = platform::dataFromString("password=secret");
         return request;
       },
       URLError::Code::appTransportSecurityRequiresSecureConnection, atsWording},
      {"redirect to ftp",
       [&] {
         const auto ftp = "ftp://127.0.0.1:" + std::to_string(unusedPort()) + "/x";
         backEnd.reply("GET", "/to-ftp", ScriptedReply(302).header("Location", ftp));
         return URLRequest(url("to-ftp"));
       },
       URLError::Code::appTransportSecurityRequiresSecureConnection, atsWording},
      {"reply larger than the limit",
       [&] {
         backEnd.reply("GET", "/big", ScriptedReply(200, std::string(100'001, 'x')).typed("text/plain"));
         URLRequest request(url("big"));
         request.maximumReplySize = 100'000;
         return request;
       },
       URLError::Code::dataLengthExceedsMaximum, "resource exceeds maximum size"},
      {"gzip reply inflating past the limit",
       [&] {
         // 16 MiB of one letter: about 16 KB on the wire.
         backEnd.reply("GET", "/bomb", ScriptedReply(200, std::string(std::size_t{16} << 20, 'a')).gzipped());
         URLRequest request(url("bomb"));
         request.maximumReplySize = std::size_t{1} << 20;
         return request;
       },
       URLError::Code::dataLengthExceedsMaximum, "resource exceeds maximum size"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto reply = send(c.prepare());
    ASSERT_TRUE(reply.error);
    EXPECT_EQ(reply.error->code, c.code);
    EXPECT_EQ(reply.error->localizedDescription(), c.description);
    EXPECT_FALSE(reply.response);
    EXPECT_FALSE(reply.data);
    platform::Reachability::shared().setReachable(true);
  }
  for (const auto& request : backEnd.requests()) EXPECT_NE(request.path, "/never") << "sent while offline";
}

TEST_F(HTTPClientTest, RepliesUpToTheLimitArriveWholeAndDecoded) {
  const std::string text(100'000, 'x');
  backEnd.reply("GET", "/plain", ScriptedReply(200, text).typed("text/plain"));
  backEnd.reply("GET", "/gzip", ScriptedReply(200, text).gzipped());
  for (const char* path : {"plain", "gzip"}) {
    SCOPED_TRACE(path);
    URLRequest request(url(path));
    request.maximumReplySize = text.size();
    const auto reply = send(request);
    ASSERT_FALSE(reply.error) << reply.error->localizedDescription();
    EXPECT_EQ(bodyText(reply), text);
  }
  EXPECT_NE(backEnd.requests().back().headers.value("Accept-Encoding").value_or("").find("gzip"), std::string::npos)
      << "compressed replies stay accepted";
}

// A kept connection that dies after the server read the request and before any reply byte: a
// request that only reads may go out again on a fresh connection, any other may have been acted
// on and fails as a lost connection, sent once.
TEST_F(HTTPClientTest, OnlyARequestThatReadsIsSentAgainWhenItsKeptConnectionDies) {
  struct Case {
    std::string method;
    bool sentAgain;
  };
  const std::vector<Case> cases = {
      {"GET", true}, {"POST", false}, {"PUT", false}, {"PATCH", false}, {"DELETE", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    const std::string path = "/lost/" + c.method;
    backEnd.reply("GET", "/warm", ScriptedReply(200, "{}"));
    backEnd.replyInTurn(c.method, path, {ScriptedReply().closedWithoutReply(), ScriptedReply(200, "second")});
    const auto warm = send(URLRequest(url("warm")));
    ASSERT_FALSE(warm.error);
    const int keptPort = backEnd.requests().back().clientPort;

    URLRequest request(url(path.substr(1)), c.method);
    if (c.method != "GET") request.body = platform::dataFromString("{\"answer\":\"4\"}");
    const auto reply = send(request);

    std::vector<testing_support::ReceivedRequest> received;
    for (const auto& r : backEnd.requests()) {
      if (r.path == path) received.push_back(r);
    }
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.front().clientPort, keptPort) << "the request went out on the kept connection";
    if (c.sentAgain) {
      EXPECT_EQ(received.size(), 2u);
      ASSERT_FALSE(reply.error);
      EXPECT_EQ(bodyText(reply), "second");
    } else {
      EXPECT_EQ(received.size(), 1u) << "sent again without the caller";
      ASSERT_TRUE(reply.error);
      EXPECT_EQ(reply.error->code, URLError::Code::networkConnectionLost);
      EXPECT_EQ(reply.error->localizedDescription(), "The network connection was lost.");
    }
  }
}

TEST_F(HTTPClientTest, RequestsOfEveryMethodShareAKeptConnection) {
  backEnd.reply("GET", "/read", ScriptedReply(200, "{}"));
  backEnd.reply("POST", "/write", ScriptedReply(200, "{}"));
  for (const char* method : {"GET", "POST", "GET", "POST"}) {
    const bool reads = std::string(method) == "GET";
    URLRequest request(url(reads ? "read" : "write"), method);
    if (!reads) request.body = platform::dataFromString("{}");
    ASSERT_FALSE(send(request).error);
  }
  const auto received = backEnd.requests();
  ASSERT_EQ(received.size(), 4u);
  for (const auto& request : received) EXPECT_EQ(request.clientPort, received.front().clientPort) << request.method;
}

TEST(TransportSecurityTest, HttpsAnywhereAndPlainHttpOnlyToThisMachine) {
  using Code = URLError::Code;
  const std::pair<const char*, std::optional<Code>> cases[] = {
      {"https://api.example.org/api/qir/authenticate", std::nullopt},
      {"HTTPS://api.example.org/", std::nullopt},
      {"http://127.0.0.1:8080/api/", std::nullopt},
      {"http://127.1:8080/", Code::appTransportSecurityRequiresSecureConnection},
      {"http://LOCALHOST/", std::nullopt},
      {"http://[::1]:99/", std::nullopt},
      {"http://user@127.0.0.1/", std::nullopt},
      {"http://10.9.9.9/", Code::appTransportSecurityRequiresSecureConnection},
      {"http://127.0.0.1.example.org/", Code::appTransportSecurityRequiresSecureConnection},
      {"http://127.0.0.1@10.9.9.9/", Code::appTransportSecurityRequiresSecureConnection},
      {"http://localhost.example.org/", Code::appTransportSecurityRequiresSecureConnection},
      {"ftp://127.0.0.1/", Code::unsupportedURL},
      {"file:///etc/passwd", Code::unsupportedURL},
      {"https:///no-host", Code::unsupportedURL},
  };
  for (const auto& [url, refusal] : cases) {
    const auto refused = platform::transportSecurityRefusal(url);
    EXPECT_EQ(refused ? std::optional(refused->code) : std::nullopt, refusal) << url;
  }
}

TEST(TransportSecurityTest, ARedirectTakesNoBodyOrCredentialsToAnotherOrigin) {
  URLRequest posted("http://127.0.0.1:8750/api/qir/authenticate", "POST");
  posted.headers = {{"Authorization", "Bearer t"}, {"Cookie", "c=1"}, {"Content-Type", "application/json"}, {"X-Id", "7"}};
  posted.body = platform::dataFromString(R"({"password":"secret"})");
  struct Case {
    int status;
    std::string location;
    std::string method;   // empty: refused
    bool body;
    bool credentials;
  };
  const Case cases[] = {
      {307, "http://127.0.0.1:8750/api/v2/authenticate", "POST", true, true},
      {308, "http://127.0.0.1:8750/other", "POST", true, true},
      {302, "http://127.0.0.1:8750/other", "GET", false, true},
      {303, "http://127.0.0.1:8750/other", "GET", false, true},
      {307, "http://localhost:8750/other", "", false, false},
      {307, "https://127.0.0.1:8750/other", "", false, false},
      {302, "http://127.0.0.1:9999/other", "GET", false, false},
      {301, "https://api.example.org/", "GET", false, false},
      {302, "http://10.9.9.9/", "", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.status) + " " + c.location);
    const auto next = platform::redirectedRequest(posted, c.status, c.location);
    if (c.method.empty()) {
      EXPECT_TRUE(std::holds_alternative<URLError>(next));
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<URLRequest>(next));
    const auto& request = std::get<URLRequest>(next);
    EXPECT_EQ(request.url, c.location);
    EXPECT_EQ(request.method, c.method);
    EXPECT_EQ(request.body.has_value(), c.body);
    EXPECT_EQ(request.headers.contains("Content-Type"), c.body);
    EXPECT_EQ(request.headers.contains("Authorization"), c.credentials);
    EXPECT_EQ(request.headers.contains("Cookie"), c.credentials);
    EXPECT_EQ(request.headers.value("X-Id"), "7");
  }
}

TEST_F(HTTPClientTest, EveryRedirectHopObeysTheFirstAddressRule) {
  // "localhost" reaches the same server as 127.0.0.1 but is another origin.
  const std::string otherOrigin = "http://localhost:" + std::to_string(backEnd.port()) + "/";
  backEnd.reply("POST", "/sign-in", ScriptedReply(307).header("Location", otherOrigin + "collect"));
  backEnd.reply("POST", "/form", ScriptedReply(302).header("Location", otherOrigin + "landing"));
  backEnd.reply("GET", "/landing", ScriptedReply(302).header("Location", "http://10.9.9.9/steal"));
  backEnd.reply("GET", "/loop", ScriptedReply(302).header("Location", "/loop"));
  const auto signIn = [&](const std::string& path) {
    URLRequest request(url(path), "POST");
    request.headers.set("Authorization", "Bearer secret-token");
    request.body = platform::dataFromString(R"({"password":"secret"})");
    return send(request);
  };

  auto reply = signIn("sign-in");
  ASSERT_TRUE(reply.error);
  EXPECT_EQ(reply.error->code, URLError::Code::badServerResponse) << "a body is never carried to another origin";

  reply = signIn("form");
  ASSERT_TRUE(reply.error);
  EXPECT_EQ(reply.error->code, URLError::Code::appTransportSecurityRequiresSecureConnection)
      << "the second hop, to plain http off this machine, is refused";

  reply = send(URLRequest(url("loop")));
  ASSERT_TRUE(reply.error);
  EXPECT_EQ(reply.error->code, URLError::Code::tooManyRedirects);

  reply = send(URLRequest("http://10.9.9.9/api/qir/authenticate", "POST"));
  ASSERT_TRUE(reply.error);
  EXPECT_EQ(reply.error->code, URLError::Code::appTransportSecurityRequiresSecureConnection);

  std::vector<std::string> landed;
  for (const auto& request : backEnd.requests()) {
    if (request.path == "/collect") landed.push_back("collect");
    if (request.path != "/landing") continue;
    landed.push_back(request.method + " /landing");
    EXPECT_TRUE(request.body.empty()) << "the form stays behind";
    EXPECT_FALSE(request.headers.contains("Authorization")) << "the token stays behind";
  }
  EXPECT_EQ(landed, std::vector<std::string>{"GET /landing"});
}

TEST_F(HTTPClientTest, CompletionRunsOnTheMainLoopOnALaterTurn) {
  backEnd.reply("GET", "/ping", ScriptedReply(200, "pong"));
  std::vector<std::string> completions;
  std::thread caller([&] {
    HTTPClient::shared().send(URLRequest(url("ping")), [&](HTTPReply) {
      completions.push_back(RunLoop::main().isMainThread() ? "main" : "other");
    });
  });
  caller.join();
  // Waits without turning the main loop: the reply is on its way, not yet delivered.
  for (int i = 0; i < 1000 && backEnd.requests().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(completions.empty()) << "nothing runs until the main loop turns";
  ASSERT_TRUE(testing_support::waitOnMainLoop([&] { return !completions.empty(); }));
  EXPECT_EQ(completions, std::vector<std::string>{"main"});
}

TEST_F(HTTPClientTest, ConcurrentRequestsEachGetTheirOwnReply) {
  constexpr int count = 12;
  std::map<int, std::string> replies;
  for (int i = 0; i < count; ++i) {
    backEnd.reply("POST", "/echo/" + std::to_string(i), ScriptedReply(200, "reply " + std::to_string(i)).delayedBy((i % 3) * 0.05));
    URLRequest request(url("echo/" + std::to_string(i)), "POST");
    request.body = platform::dataFromString("request " + std::to_string(i));
    HTTPClient::shared().send(request, [&, i](HTTPReply reply) { replies[i] = bodyText(reply); });
  }
  ASSERT_TRUE(testing_support::waitOnMainLoop([&] { return replies.size() == count; }));
  for (int i = 0; i < count; ++i) EXPECT_EQ(replies[i], "reply " + std::to_string(i));
  for (const auto& request : backEnd.requests()) {
    EXPECT_EQ("/echo/" + request.body.substr(std::string("request ").size()), request.path);
  }
}

// Paths carry user ids and dates, queries and bodies personal data: a line names the method,
// the host and the status only.
TEST_F(HTTPClientTest, LogsMethodHostAndStatusOnly) {
  std::vector<std::string> lines;
  platform::Log::setMinimumLevel(platform::Log::Level::debug);
  platform::Log::setSink([&](platform::Log::Level, std::string_view line) { lines.emplace_back(line); });
  backEnd.reply("POST", "/users/98765/diary/2024-03-01", ScriptedReply(200, "secret-reply"));
  URLRequest request(url("users/98765/diary/2024-03-01?email=secret%40mail.com"), "POST");
  request.headers.add("Authorization", "Bearer secret-token");
  request.body = platform::dataFromString("secret-body");
  send(request);
  send(URLRequest("http://secret:password@127.0.0.1:" + std::to_string(unusedPort()) + "/users/98765", "GET"));
  platform::Log::setSink(nullptr);
  platform::Log::setMinimumLevel(platform::Log::Level::info);

  ASSERT_EQ(lines.size(), 2u);
  const std::string host = "127.0.0.1:" + std::to_string(backEnd.port());
  EXPECT_EQ(lines[0], "HTTP POST " + host + " 200");
  EXPECT_NE(lines[1].find("HTTP GET 127.0.0.1:"), std::string::npos) << lines[1];
  EXPECT_NE(lines[1].find(" failed: "), std::string::npos) << lines[1];
  for (const auto& line : lines) {
    for (const char* hidden : {"secret", "password", "98765", "2024-03-01", "users"}) {
      EXPECT_EQ(line.find(hidden), std::string::npos) << hidden << " in " << line;
    }
  }
}

}  // namespace
