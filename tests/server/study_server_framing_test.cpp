// No request ends the server or is answered as it was not asked: every range is ignored and every
// answer goes whole, a head or a chunk that RFC 9112 does not frame, or a chunk's size line past
// its bound, is refused with its connection ended, connection options are read in any case, and
// every answer, each refusal included, carries the headers the server promises.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "platform/security/base64.h"
#include "server/database.h"
#include "server/request_framing.h"
#include "tests/server/study_server_fixture.h"

namespace study_server_test {
namespace {

using nlohmann::json;
using namespace std::string_literals;

// One answer read off a connection.
struct RawAnswer {
  std::string statusLine;
  std::string head;
  std::string body;
  bool says(const std::string& line) const { return head.find("\r\n" + line + "\r\n") != std::string::npos; }
  bool names(const std::string& header) const { return head.find("\r\n" + header + ":") != std::string::npos; }
};

class StudyServerFramingTest : public StudyServerTest {
 protected:
  // A registration of `email`, whole, as a body could carry it in for the server to run.
  static std::string registrationOf(const std::string& email) {
    const std::string form = registrationForm(email);
    return "POST /api/qir/registerUser HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
           "Content-Length: " +
           std::to_string(form.size()) + "\r\n\r\n" + form;
  }
  static std::string registrationForm(const std::string& email) {
    return json{{"email", email}, {"password", "Secret#12"}, {"dateOfBirth", "02/28/1990"}}.dump();
  }
  std::int64_t accountsOf(const std::string& email) {
    study_server::Database database(folder / "study.sqlite3");
    return study_server::integerOf(database.query("SELECT COUNT(*) FROM users WHERE email = ?1", {email}).at(0).at(0));
  }

  // Sends `bytes` on a new connection, then ends its side if `callerEnds`, and reads every answer
  // until the server ends the connection (the patience at most), each cut at the length it names.
  struct Exchange {
    std::vector<RawAnswer> answers;
    bool endedByServer = false;
  };
  Exchange exchange(const std::string& bytes, bool callerEnds = false) {
    const int socket = connectFrom();
    send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (callerEnds) shutdown(socket, SHUT_WR);
    waitForReplies(socket);
    std::string text;
    char chunk[16 * 1024];
    ssize_t got = 0;
    while ((got = recv(socket, chunk, sizeof chunk, 0)) > 0) text.append(chunk, static_cast<std::size_t>(got));
    close(socket);
    Exchange exchanged{{}, got == 0};
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t headEnd = text.find("\r\n\r\n", at);
      if (headEnd == std::string::npos) break;
      RawAnswer answer{text.substr(at, text.find("\r\n", at) - at), text.substr(at, headEnd + 2 - at), ""};
      const std::size_t lengthAt = answer.head.find("\r\nContent-Length: ");
      const std::size_t length = lengthAt == std::string::npos ? 0 : std::stoul(answer.head.substr(lengthAt + 18));
      answer.body = text.substr(headEnd + 4, length);
      at = headEnd + 4 + length;
      exchanged.answers.push_back(std::move(answer));
    }
    return exchanged;
  }

  // A refusal as every refusal is: one answer of `status` in the error envelope, with the promised
  // headers and "Connection: close" (no Keep-Alive), and the connection ended.
  static void expectRefusal(const Exchange& exchanged, int status, const std::string& reason, const std::string& what) {
    ASSERT_EQ(exchanged.answers.size(), 1u) << what;
    const RawAnswer& answer = exchanged.answers[0];
    EXPECT_TRUE(answer.statusLine.starts_with("HTTP/1.1 " + std::to_string(status) + " ")) << what << ": " << answer.head;
    EXPECT_TRUE(answer.says("X-Content-Type-Options: nosniff")) << what << ": " << answer.head;
    EXPECT_TRUE(answer.says("Accept-Ranges: none")) << what << ": " << answer.head;
    EXPECT_TRUE(answer.says("Connection: close")) << what << ": " << answer.head;
    EXPECT_TRUE(answer.says("Content-Type: application/json")) << what << ": " << answer.head;
    EXPECT_FALSE(answer.names("Keep-Alive")) << what << ": " << answer.head;
    const json body = json::parse(answer.body, nullptr, false);
    EXPECT_EQ(body.is_object() && body.contains("error") ? body["error"].value("message", "") : "", reason) << what << ": " << answer.body;
    EXPECT_TRUE(exchanged.endedByServer) << what;
  }
};

// Every range a caller can ask for, of a page, a JSON answer, a POST's answer and a stored file, is
// answered as if none was asked: the whole answer, without Content-Range, and the server stays up.
TEST_F(StudyServerFramingTest, EveryRangeIsIgnoredAndEachAnswerGoesWhole) {
  signUp();
  const auto photo = platform::base64Decode(photoBase64()).value();
  httplib::Client client = loopbackClient();
  const httplib::Headers bearer{{"Authorization", "Bearer " + token}};
  const auto edited =
      client.Post("/api/users/editPatient/1", bearer,
                  httplib::MultipartFormDataItems{{"firstName", "Dana", "", ""},
                                                  {"lastName", "Demo", "", ""},
                                                  {"file", std::string(photo.begin(), photo.end()), "image.jpg", "image/jpeg"}});
  ASSERT_TRUE(edited && edited->status == 200);
  const std::string picture = "/pictures/" + json::parse(edited->body)["data"]["imageName"].get<std::string>();

  std::string many = "bytes=0-0";
  for (int byte = 1; byte < 1000; ++byte) many += "," + std::to_string(byte) + "-" + std::to_string(byte);
  const struct {
    const char* what;
    httplib::Headers asked;
  } ranges[] = {
      {"a range past the end", {{"Range", "bytes=5000-6000"}}},
      {"a range far past the end", {{"Range", "bytes=1000000-1000100"}}},
      {"an open range past the end", {{"Range", "bytes=18446744073709551615-"}}},
      {"an empty range", {{"Range", "bytes="}}},
      {"an empty value", {{"Range", ""}}},
      {"a reversed range", {{"Range", "bytes=10-5"}}},
      {"a huge range", {{"Range", "bytes=0-99999999999999999999999"}}},
      {"a thousand one-byte ranges", {{"Range", many}}},
      {"a range within", {{"Range", "bytes=0-10"}}},
      {"a suffix", {{"Range", "bytes=-5"}}},
      {"another unit", {{"Range", "items=0-5"}}},
      {"a range and its condition", {{"If-Range", "\"x\""}, {"Range", "bytes=0-1"}}},
  };
  const struct {
    const char* what;
    const char* method;
    std::string path;
  } answers[] = {
      {"a page", "GET", "/pages/terms-and-conditions"},
      {"a JSON answer", "GET", "/api/study/fetchStudies"},
      {"a POST's answer", "POST", "/api/users/getAccountSettingData"},
      {"a stored file", "GET", picture},
  };
  for (const auto& [what, method, path] : answers) {
    const auto ask = [&](httplib::Headers headers) {
      headers.insert(bearer.begin(), bearer.end());
      return std::string(method) == "GET" ? client.Get(path, headers) : client.Post(path, headers, "{}", "application/json");
    };
    // The account's answer stamps its lastModifiedDate with the time it is answered, which may
    // tick between two asks.
    const auto unstamped = [](const std::string& body) {
      static const std::regex stamp(R"("lastModifiedDate":"[^"]*")");
      return std::regex_replace(body, stamp, "");
    };
    const auto whole = ask({});
    ASSERT_TRUE(whole && whole->status == 200) << what;
    for (const auto& [asked, headers] : ranges) {
      const auto reply = ask(headers);
      ASSERT_TRUE(reply) << what << ", " << asked << ": " << httplib::to_string(reply.error());
      EXPECT_EQ(reply->status, 200) << what << ", " << asked;
      EXPECT_EQ(unstamped(reply->body), unstamped(whole->body)) << what << ", " << asked;
      EXPECT_EQ(reply->body.size(), whole->body.size()) << what << ", " << asked;
      EXPECT_FALSE(reply->has_header("Content-Range")) << what << ", " << asked;
      EXPECT_EQ(reply->get_header_value("Accept-Ranges"), "none") << what << ", " << asked;
    }
  }
}

// A head or a chunk that RFC 9112 does not frame is refused whole, its connection ended, and the
// registration that follows it, whether read as a next request or as its body, never runs.
TEST_F(StudyServerFramingTest, WhatIsNotFramedIsRefusedAndNothingOfItRuns) {
  const std::string form = registrationForm("chunk@example.org");
  char hex[32];
  std::snprintf(hex, sizeof hex, "%zx", form.size());
  const std::string chunks = form + "\r\n0\r\n\r\n";
  const struct {
    const char* what;
    std::string header;  // header lines; {length} is the length of the registration that follows
    std::string body;    // a whole registration when empty
  } cases[] = {
      {"a blank before a header's colon", "Content-Length : {length}\r\n", ""},
      {"a tab before a header's colon", "Content-Length\t: {length}\r\n", ""},
      {"an obs-fold after the length", "Content-Length: {length}\r\n 0\r\n", ""},
      {"an obs-fold before the first header", " X-Note: a\r\nContent-Length: {length}\r\n", ""},
      {"a bare CR inside a header line", "X-Note: a\rContent-Length: {length}\r\n", ""},
      {"a NUL inside a value", "X-Note: a\0b\r\nContent-Length: {length}\r\n"s, ""},
      {"a line without a colon", "X-Note\r\nContent-Length: {length}\r\n", ""},
      {"an empty length", "Content-Length:\r\nX-Length: {length}\r\n", ""},
      {"a length written with %", "Content-Length: %{length}\r\n", ""},
      {"a transfer coding written with %", "Transfer-Encoding: %63hunked\r\n", std::string(hex) + "\r\n" + chunks},
      {"a chunk size after 0x", "Transfer-Encoding: chunked\r\n", "0x" + std::string(hex) + "\r\n" + chunks},
      {"a chunk size after a blank", "Transfer-Encoding: chunked\r\n", " " + std::string(hex) + "\r\n" + chunks},
      {"a chunk size after +", "Transfer-Encoding: chunked\r\n", "+" + std::string(hex) + "\r\n" + chunks},
      {"a chunk size past 64 bits", "Transfer-Encoding: chunked\r\n", "1" + std::string(16, '0') + "\r\n" + chunks},
      {"a chunk not followed by CRLF", "Transfer-Encoding: chunked\r\n", std::string(hex) + "\r\n" + form + "0\r\n\r\n"},
  };
  int row = 0;
  for (const auto& [what, header, body] : cases) {
    const std::string email = "framed" + std::to_string(++row) + "@example.org";
    const std::string next = body.empty() ? registrationOf(email) : body;
    std::string head = header;
    if (const auto at = head.find("%{length}"); at != std::string::npos) {
      std::string encoded;
      for (const char digit : std::to_string(next.size())) encoded += "%3" + std::string(1, digit);
      head.replace(at, 9, encoded);
    } else if (const auto plain = head.find("{length}"); plain != std::string::npos) {
      head.replace(plain, 8, std::to_string(next.size()));
    }
    const std::string request =
        "POST /api/qir/registerUser HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n" + head + "\r\n" + next;
    expectRefusal(exchange(request), 400, "The request cannot be read", what);
    EXPECT_EQ(accountsOf(email), 0) << what << ": the registration after it ran";
  }
  EXPECT_EQ(accountsOf("chunk@example.org"), 0) << "a registration in chunks not framed ran";

  // The same body in chunks framed as RFC 9112 frames them, an extension after a size included,
  // runs.
  const std::string framed = "POST /api/qir/registerUser HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                             "Transfer-Encoding: Chunked\r\nConnection: close\r\n\r\n" +
                             std::string(hex) + " ;name=value\r\n" + chunks;
  const Exchange taken = exchange(framed);
  ASSERT_EQ(taken.answers.size(), 1u);
  EXPECT_EQ(taken.answers[0].statusLine, "HTTP/1.1 200 OK");
  EXPECT_EQ(accountsOf("chunk@example.org"), 1);
}

// A chunk's size line, its leading zeros, blanks and extension included, is taken up to 1 KiB with
// its CRLF and refused at the byte past it, the registration it carries never run.
TEST_F(StudyServerFramingTest, AChunkSizeLineIsTakenUpToItsBoundAndRefusedAtTheBytePast) {
  // Each a size line of `length` bytes with its CRLF, around the size `hex`.
  const struct {
    const char* what;
    std::string (*line)(const std::string& hex, std::size_t length);
  } kinds[] = {
      {"an extension", [](const std::string& hex, std::size_t length) { return hex + ";" + std::string(length - hex.size() - 3, 'a'); }},
      {"leading zeros", [](const std::string& hex, std::size_t length) { return std::string(length - hex.size() - 2, '0') + hex; }},
      {"blanks before an extension",
       [](const std::string& hex, std::size_t length) { return hex + std::string(length - hex.size() - 3, ' ') + ";"; }},
  };
  int row = 0;
  for (const auto& [what, line] : kinds) {
    for (const std::size_t length : {std::size_t{1024}, std::size_t{1025}}) {
      SCOPED_TRACE(std::string(what) + ", a line of " + std::to_string(length) + " bytes");
      const std::string email = "sized" + std::to_string(++row) + "@example.org";
      const std::string form = registrationForm(email);
      char hex[32];
      std::snprintf(hex, sizeof hex, "%zx", form.size());
      const std::string sizeLine = line(hex, length) + "\r\n";
      ASSERT_EQ(sizeLine.size(), length);
      const Exchange exchanged = exchange(
          "POST /api/qir/registerUser HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
          "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n" +
          sizeLine + form + "\r\n0\r\n\r\n");
      if (length == study_server::maximumChunkSizeLine) {
        ASSERT_EQ(exchanged.answers.size(), 1u);
        EXPECT_EQ(exchanged.answers[0].statusLine, "HTTP/1.1 200 OK") << exchanged.answers[0].body;
        EXPECT_EQ(accountsOf(email), 1);
      } else {
        expectRefusal(exchanged, 400, "The request cannot be read", what);
        EXPECT_EQ(accountsOf(email), 0);
      }
    }
  }
}

// A caller that asks to close, in any case and among other options, or that speaks HTTP/1.0, is
// answered with "Connection: close" and no Keep-Alive, and nothing it sent after is answered.
TEST_F(StudyServerFramingTest, ConnectionOptionsAreReadInAnyCase) {
  const struct {
    const char* what;
    std::string request;
  } cases[] = {
      {"Close", "GET /pages/privacy-policy HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: Close\r\n\r\n"},
      {"CLOSE among other options",
       "GET /pages/privacy-policy HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: keep-alive, CLOSE\r\n\r\n"},
      {"HTTP/1.0", "GET /pages/privacy-policy HTTP/1.0\r\n\r\n"},
      {"HTTP/1.0 asking to be kept", "GET /pages/privacy-policy HTTP/1.0\r\nConnection: keep-alive\r\n\r\n"},
  };
  int row = 0;
  for (const auto& [what, request] : cases) {
    const std::string email = "closed" + std::to_string(++row) + "@example.org";
    const Exchange exchanged = exchange(request + registrationOf(email));
    ASSERT_EQ(exchanged.answers.size(), 1u) << what;
    EXPECT_EQ(exchanged.answers[0].statusLine, "HTTP/1.1 200 OK") << what;
    EXPECT_TRUE(exchanged.answers[0].says("Connection: close")) << what << ": " << exchanged.answers[0].head;
    EXPECT_FALSE(exchanged.answers[0].names("Keep-Alive")) << what << ": " << exchanged.answers[0].head;
    EXPECT_TRUE(exchanged.endedByServer) << what;
    EXPECT_EQ(accountsOf(email), 0) << what;
  }
}

// A request names its host once, as RFC 9112 reads a host: an HTTP/1.1 one naming none, any naming
// two, a user, a list or a bracket left open, is refused and nothing after it is answered; blank
// lines before a request line are passed over.
TEST_F(StudyServerFramingTest, AHostIsNamedOnceAndBlankLinesBeforeARequestArePassedOver) {
  const struct {
    const char* what;
    std::string request;
  } refused[] = {
      {"no Host", "GET /pages/privacy-policy HTTP/1.1\r\n\r\n"},
      {"no Host after a blank line", "\r\nGET /pages/privacy-policy HTTP/1.1\r\n\r\n"},
      {"two Hosts", "GET /pages/privacy-policy HTTP/1.1\r\nHost: 127.0.0.1\r\nHost: example.org\r\n\r\n"},
      {"two Hosts of one name", "GET /pages/privacy-policy HTTP/1.1\r\nhost: 127.0.0.1\r\nHOST: 127.0.0.1\r\n\r\n"},
      {"two Hosts in HTTP/1.0", "GET /pages/privacy-policy HTTP/1.0\r\nHost: 127.0.0.1\r\nHost: a\r\n\r\n"},
      {"a user before the host", "GET /pages/privacy-policy HTTP/1.1\r\nHost: a@b\r\n\r\n"},
      {"a bracket left open", "GET /pages/privacy-policy HTTP/1.1\r\nHost: [::1\r\n\r\n"},
      {"a list of hosts", "GET /pages/privacy-policy HTTP/1.1\r\nHost: a, b\r\n\r\n"},
      {"a list of hosts without a blank", "GET /pages/privacy-policy HTTP/1.1\r\nHost: a,b\r\n\r\n"},
      {"a port of letters", "GET /pages/privacy-policy HTTP/1.1\r\nHost: a:b\r\n\r\n"},
      {"text after the brackets", "GET /pages/privacy-policy HTTP/1.1\r\nHost: [::1]x\r\n\r\n"},
      {"brackets of no address", "GET /pages/privacy-policy HTTP/1.1\r\nHost: [a.b]\r\n\r\n"},
  };
  int row = 0;
  for (const auto& [what, request] : refused) {
    const std::string email = "hosts" + std::to_string(++row) + "@example.org";
    expectRefusal(exchange(request + registrationOf(email)), 400, "The request cannot be read", what);
    EXPECT_EQ(accountsOf(email), 0) << what;
  }
  // A host is a name, an address or an IP literal, perhaps with a port, or nothing at all.
  for (const char* host : {"127.0.0.1:80", "[::1]:8080", "[v1.fe80::a+en1]", "study.example.org", "xn--caf-dma.example", "%41b", ""}) {
    const Exchange answered = exchange(std::string("GET /pages/privacy-policy HTTP/1.1\r\nHost: ") + host +
                                       "\r\nConnection: close\r\n\r\n");
    ASSERT_EQ(answered.answers.size(), 1u) << host;
    EXPECT_EQ(answered.answers[0].statusLine, "HTTP/1.1 200 OK") << host;
  }
  const Exchange skipped = exchange("\r\n\r\nGET /pages/privacy-policy HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n\r\n" +
                                    registrationOf("after-blank-lines@example.org"),
                                    true);
  ASSERT_EQ(skipped.answers.size(), 2u);
  EXPECT_EQ(skipped.answers[0].statusLine, "HTTP/1.1 200 OK");
  EXPECT_EQ(skipped.answers[1].statusLine, "HTTP/1.1 200 OK") << skipped.answers[1].body;
  EXPECT_EQ(accountsOf("after-blank-lines@example.org"), 1);
}

// A header in which the phone tells the server one thing (the zone that split a health upload's
// days, the task an answer is for, an answer emptied) is refused when it comes twice, in any case,
// as two Hosts are, and nothing after it is answered; once, it is read.
// A header that names one thing (a caller, a key, a host, what our phone tells) comes once: a
// second copy, an empty one included, in either order, makes the request name two, and it is
// refused before anything of it runs.
TEST_F(StudyServerFramingTest, AHeaderReadOnceComesOnceAnEmptyCopyCounted) {
  signUp();
  const std::string bearer = "Authorization: Bearer " + token + "\r\n";
  const std::string keyed = "twokeys@example.org";
  const struct {
    const char* what;
    std::string request;
  } refused[] = {
      {"an empty health day zone before a filled one",
       "POST /api/appleHealth/saveHeathAndSleepDataList HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
       "X-Health-Day-Zone:\r\nX-Health-Day-Zone: Asia/Tokyo\r\nContent-Length: 2\r\n\r\n[]"},
      {"an empty health day zone after a filled one",
       "POST /api/appleHealth/saveHeathAndSleepDataList HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
       "X-Health-Day-Zone: Asia/Tokyo\r\nX-Health-Day-Zone: \r\nContent-Length: 2\r\n\r\n[]"},
      {"an empty task id after one", "GET /pages/privacy-policy HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Task-Id: 1\r\nX-Task-Id:\r\n\r\n"},
      {"an empty answer emptied before one",
       "GET /pages/privacy-policy HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Answer-Cleared: \t\r\nX-Answer-Cleared: true\r\n\r\n"},
      {"two callers", "GET /api/qir/patient/task-list HTTP/1.1\r\nHost: 127.0.0.1\r\n" + bearer +
                          "authorization: Bearer another\r\n\r\n"},
      {"an empty caller before one", "GET /api/qir/patient/task-list HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization:\r\n" + bearer + "\r\n"},
      {"two keys", "POST /api/qir/registerUser HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                   "Idempotency-Key: first\r\nIdempotency-Key: second\r\nContent-Length: " +
                       std::to_string(registrationForm(keyed).size()) + "\r\n\r\n" + registrationForm(keyed)},
      {"an empty key after one", "POST /api/qir/authenticate HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                                 "Idempotency-Key: first\r\nIDEMPOTENCY-KEY:\r\nContent-Length: 2\r\n\r\n{}"},
      {"two health day zones",
       "POST /api/appleHealth/saveHeathAndSleepDataList HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
       "X-Health-Day-Zone: Pacific/Pago_Pago\r\nX-Health-Day-Zone: Pacific/Kiritimati\r\nContent-Length: 2\r\n\r\n[]"},
      {"two task ids in two cases",
       "POST /api/patientSelfEstimation/savePatientSelfEstimation HTTP/1.1\r\nHost: 127.0.0.1\r\n"
       "Content-Type: application/json\r\nX-Task-Id: 1\r\nx-task-id: 2\r\nContent-Length: 2\r\n\r\n{}"},
      {"two task ids of one value", "GET /pages/privacy-policy HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Task-Id: 1\r\nX-Task-Id: 1\r\n\r\n"},
      {"an answer emptied twice",
       "GET /pages/privacy-policy HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Answer-Cleared: true\r\nX-ANSWER-CLEARED: false\r\n\r\n"},
  };
  int row = 0;
  for (const auto& [what, request] : refused) {
    const std::string email = "told" + std::to_string(++row) + "@example.org";
    expectRefusal(exchange(request + registrationOf(email)), 400, "The request cannot be read", what);
    EXPECT_EQ(accountsOf(email), 0) << what;
  }
  EXPECT_EQ(accountsOf(keyed), 0);
  const Exchange once = exchange("GET /api/qir/patient/task-list HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Task-Id: 1\r\n" + bearer +
                                 "X-Health-Day-Zone: Europe/London\r\nIdempotency-Key: first\r\nConnection: close\r\n\r\n");
  ASSERT_EQ(once.answers.size(), 1u);
  EXPECT_EQ(once.answers[0].statusLine, "HTTP/1.1 200 OK");
}

// Every header the server reads is read as it came: httplib percent-decodes each value it reads,
// and the server once took "Idempotency-Key: k%31" for "k1" (a second ticket under it was answered
// as the first and never made), "Authorization: Bearer%20<token>" for the session, a zone
// "Pacific%2FAuckland" for Auckland and a form's boundary "a%62" for "ab".
TEST_F(StudyServerFramingTest, AHeaderValueIsReadAsItCameNeverPercentDecoded) {
  signUp();
  enrol();
  const std::string ticketPath = "/api/suggestionTicket/saveSuggestionTicket";
  const auto ticket = [&](const std::string& title, const std::string& key) {
    const auto reply = call("POST", ticketPath, {{"title", title}, {"description", "It froze"}, {"attachment", ""}},
                            {{"Idempotency-Key", key}});
    return reply ? reply->status : 0;
  };
  EXPECT_EQ(ticket("Camera", "k1"), 200);
  EXPECT_EQ(ticket("Screen", "k%31"), 200);

  httplib::Client client = loopbackClient();
  const auto taskList = [&](const std::string& authorization) {
    const auto reply = client.Get("/api/qir/patient/task-list", {{"Authorization", authorization}});
    return reply ? reply->status : 0;
  };
  EXPECT_EQ(taskList("Bearer%20" + token), 401);
  EXPECT_EQ(taskList("Bearer " + token), 200);

  const json day{{"date", "2026-03-05"}, {"steps", "4000"}, {"exercise", "35"}, {"move", "310"}, {"stand", "9"},
                 {"status", "InBed:Asleep"}, {"time", "420:390"}, {"studyId", "1"}};
  const auto upload = [&](const std::string& zone) {
    const auto reply = call("POST", "/api/appleHealth/saveAppleHeathAndSleepData", json::array({day}),
                            {{"X-Health-Day-Zone", zone}});
    return reply ? reply->status : 0;
  };
  EXPECT_EQ(upload("Pacific%2FAuckland"), 400);
  EXPECT_EQ(upload("Pacific/Auckland"), 200);

  // A form whose boundary holds "%62" is read by that boundary.
  const std::string form = "--a%62\r\nContent-Disposition: form-data; name=\"title\"\r\n\r\nBoundary\r\n"
                           "--a%62\r\nContent-Disposition: form-data; name=\"description\"\r\n\r\nIt froze\r\n--a%62--\r\n";
  const auto posted = client.Post(ticketPath, {{"Authorization", "Bearer " + token}}, form, "multipart/form-data; boundary=a%62");
  ASSERT_TRUE(posted);
  EXPECT_EQ(posted->status, 200) << posted->body;

  const std::string tickets = call("GET", "/api/suggestionTicket/getAllSuggestionTicket")->body;
  for (const char* title : {"\"Camera\"", "\"Screen\"", "\"Boundary\""}) {
    EXPECT_NE(tickets.find(title), std::string::npos) << title << " was not made: " << tickets;
  }
}

// "100-continue" has no case: a sender waiting to be told to go on is told so however it asks,
// unless its call is refused from its head alone, a call that needs a session its bearer does not
// hold among them: that one is answered at once, and its body is never asked for.
TEST_F(StudyServerFramingTest, ASenderWaitingToGoOnIsToldInAnyCaseOrRefusedBeforeItsBody) {
  signUp();
  const auto headOfNext = [](int socket) {
    std::string text;
    char byte = 0;
    while (text.find("\r\n\r\n") == std::string::npos && recv(socket, &byte, 1, 0) == 1) text.push_back(byte);
    return text;
  };
  const auto rest = [](int socket) {
    std::string text;
    char chunk[4096];
    for (ssize_t got = 0; (got = recv(socket, chunk, sizeof chunk, 0)) > 0;) text.append(chunk, static_cast<std::size_t>(got));
    return text;
  };
  int row = 0;
  for (const std::string expect : {"100-continue", "100-Continue", "100-CONTINUE"}) {
    const std::string email = "waits" + std::to_string(++row) + "@example.org";
    const std::string form = registrationForm(email);
    const int socket = connectFrom();
    waitForReplies(socket);
    const std::string head = "POST /api/qir/registerUser HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                             "Expect: " + expect + "\r\nContent-Length: " + std::to_string(form.size()) +
                             "\r\nConnection: close\r\n\r\n";
    send(socket, head.data(), head.size(), MSG_NOSIGNAL);
    EXPECT_EQ(headOfNext(socket), "HTTP/1.1 100 Continue\r\n\r\n") << expect;
    send(socket, form.data(), form.size(), MSG_NOSIGNAL);
    EXPECT_TRUE(rest(socket).starts_with("HTTP/1.1 200 ")) << expect;
    close(socket);
    EXPECT_EQ(accountsOf(email), 1) << expect;
  }
  const struct {
    const char* what;
    std::string bearer;
    bool refused;
  } callers[] = {
      {"no bearer", "", true},
      {"a bearer of no session", "Authorization: Bearer no-such-session\r\n", true},
      {"the participant's bearer", "Authorization: Bearer " + token + "\r\n", false},
  };
  for (const auto& [what, bearer, refused] : callers) {
    const int socket = connectFrom();
    waitForReplies(socket);
    const std::string head = "POST /api/userTextDiary/saveUserTextDiary HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                             "Content-Type: application/json\r\n" + bearer + "Expect: 100-Continue\r\nContent-Length: 64\r\n\r\n";
    send(socket, head.data(), head.size(), MSG_NOSIGNAL);
    const std::string answer = headOfNext(socket);
    if (refused) {
      EXPECT_TRUE(answer.starts_with("HTTP/1.1 401 ")) << what << ": " << answer;
      EXPECT_NE(rest(socket).find("Your session has expired. Please log in again."), std::string::npos) << what;
    } else {
      EXPECT_EQ(answer, "HTTP/1.1 100 Continue\r\n\r\n") << what;
    }
    close(socket);
  }
}

// A length is read by its value, however many zeros lead it: 19 characters or 40 that say 32 mean
// 32 bytes, and a length past 64 MiB is refused however it is written.
TEST_F(StudyServerFramingTest, ALengthIsReadByItsValue) {
  const auto lengthIn = [](std::size_t value, std::size_t characters) {
    const std::string digits = std::to_string(value);
    return std::string(characters - digits.size(), '0') + digits;
  };
  int row = 0;
  for (const std::size_t characters : {19, 20, 40}) {
    const std::string email = "zeros" + std::to_string(++row) + "@example.org";
    const std::string form = registrationForm(email);
    const Exchange exchanged =
        exchange("POST /api/qir/registerUser HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                 "Content-Length: " + lengthIn(form.size(), characters) + "\r\nConnection: close\r\n\r\n" + form);
    ASSERT_EQ(exchanged.answers.size(), 1u) << characters;
    EXPECT_EQ(exchanged.answers[0].statusLine, "HTTP/1.1 200 OK") << characters << ": " << exchanged.answers[0].body;
    EXPECT_EQ(accountsOf(email), 1) << characters;
  }
  expectRefusal(exchange("POST /api/qir/authenticate HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " +
                         lengthIn(68157440, 30) + "\r\n\r\n"),
                413, "The request is larger than 64 MiB", "a length past 64 MiB after zeros");
}

// Every kind of refusal, the server's own as it reads a head, its refusals at the header and of a
// body, the HTTP library's own and a caller past its share, carries the promised headers and ends
// its connection.
TEST_F(StudyServerFramingTest, EveryRefusalCarriesThePromisedHeaders) {
  const std::string longText(70 * 1024, 'a');
  const std::string unreadable = "The request cannot be read";
  const struct {
    const char* what;
    std::string request;
    int status;
    std::string reason;
    bool callerEnds;  // a request cut short is refused once its caller has ended its side
  } cases[] = {
      {"a head ending a line in a bare LF", "GET /pages/privacy-policy HTTP/1.1\r\nHost: 127.0.0.1\n\r\n", 400, unreadable,
       false},
      {"a version other than 1.0 and 1.1", "GET /pages/privacy-policy HTTP/1.2\r\nHost: 127.0.0.1\r\n\r\n", 400,
       unreadable, false},
      {"a head cut short", "GET /pages/privacy-policy HTTP/1.1\r\nHost: 127.0.0.1\r\n", 400, unreadable, true},
      {"a URI over 8 KiB", "GET /pages/privacy-policy?filler=" + longText.substr(0, 9000) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", 414,
       unreadable, false},
      {"a head over 64 KiB", "GET /pages/privacy-policy HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Filler: " + longText + "\r\n\r\n", 431, unreadable,
       false},
      {"a read declaring a body", "GET /pages/privacy-policy HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 5\r\n\r\nhello", 400, unreadable,
       false},
      {"two lengths", "POST /api/qir/authenticate HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 2\r\nContent-Length: 3\r\n\r\n{}", 400,
       unreadable, false},
      {"two lengths, waiting to send the body",
       "POST /api/qir/authenticate HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 2\r\nContent-Length: 3\r\nExpect: 100-continue\r\n\r\n",
       400, unreadable, false},
      {"a body declared past 64 MiB", "POST /api/qir/authenticate HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 68157440\r\n\r\n", 413,
       "The request is larger than 64 MiB", false},
      {"chunks cut short", "POST /api/qir/authenticate HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n5\r\n{}", 400,
       unreadable, true},
      {"another method", "PUT /api/qir/authenticate HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", 404, "No such call", false},
      {"a method HTTP does not know", "BREW /api/qir/authenticate HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", 400, unreadable, false},
      {"a range and encodings asked of a refusal",
       "GET /pages/privacy-policy HTTP/1.1\r\nHost: 127.0.0.1\r\nRange: bytes=5000-\r\nAccept-Encoding: gzip\r\nContent-Length: 5\r\n\r\nhello",
       400, unreadable, false},
  };
  for (const auto& [what, request, status, reason, callerEnds] : cases) {
    expectRefusal(exchange(request, callerEnds), status, reason, what);
  }

  // Past its share, a caller's new connection is refused before any request.
  connectionLimits.connectionsPerAddress = 1;
  connectionLimits.patience = patience;
  restart();
  // The two connections are served by threads of their own, so the later one may be counted first:
  // then it is answered (and closes, as it asks) and the pair is tried again.
  Exchange busy;
  EXPECT_TRUE(eventually([&] {
    const int held = connectFrom();
    send(held, "GET", 3, MSG_NOSIGNAL);
    busy = exchange("GET /pages/privacy-policy HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    close(held);
    return !busy.answers.empty() && busy.answers[0].statusLine.starts_with("HTTP/1.1 503 ");
  }));
  expectRefusal(busy, 503, "The server is busy. Please try again in a moment.", "a caller past its share");
  EXPECT_TRUE(!busy.answers.empty() && busy.answers[0].says("Retry-After: 1"));
}

// A path's control characters, C0 and C1, percent-encoded or not, as UTF-8 or as lone bytes, its
// bidirectional controls, its line and paragraph separators and its invisible characters reach the
// console escaped: no forged line, no byte a terminal takes as a command, nothing that turns the
// rest of a line around or hides in it.
TEST_F(StudyServerFramingTest, TheConsoleShowsWhatACallerSentAsOneLine) {
  for (const std::string path : {"/api/x%0aPOST%20/api/qir/authenticate%20200%201B%20in", "/api/x%1b%5b2J",
                                  "/api/x%0d%0aGET%20/pages/terms-and-conditions%20200", "/api/x%c2%9b2J%c2%85",
                                  "/api/x\xc2\x9b" "2J", "/api/x%9b2J%9d%85", "/api/x\x9b" "2J",
                                  "/api/x%e2%80%ae" "cba%e2%80%ac", "/api/x%e2%81%a6%e2%81%a9%e2%80%8e%e2%80%8f%d8%9c",
                                  "/api/x%c0%8a%ed%a0%80%e2%80", "/api/x%e2%80%a8POST%20/api/qir/authenticate%e2%80%a9",
                                  "/api/x\xe2\x80\xa8" "GET%20/pages/terms-and-conditions%20200",
                                  "/api/x%e2%80%8b%e2%80%8d%e2%81%a0%ef%bb%bf%ef%bf%b9%c2%ad%f3%a0%80%81",
                                  "/api/x\xef\xbb\xbf" "\xe2\x80\x8b", "/api/x%e1%85%9f%e3%85%a4%ef%b8%8f%cd%8f"}) {
    console.clear();
    const Exchange exchanged = exchange("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    ASSERT_EQ(exchanged.answers.size(), 1u) << path;
    EXPECT_NE(console.find("/api/x"), std::string::npos) << path << " not announced: " << console;
    for (std::size_t at = 0, end; (end = console.find('\n', at)) != std::string::npos; at = end + 1) {
      const std::string line = console.substr(at, end - at);
      EXPECT_FALSE(line.starts_with("POST ") || line.starts_with("GET /pages")) << "a forged line: " << line;
      // Every character sent was a control: each is shown by its number, in plain ASCII.
      EXPECT_TRUE(std::all_of(line.begin(), line.end(), [](unsigned char c) { return c >= 0x20 && c < 0x7f; }))
          << path << ": " << line;
    }
  }
  // Text that is no control is shown as it came, a control by its number.
  console.clear();
  exchange("GET /api/caf%c3%a9 HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
  exchange("GET /api/x%e2%80%aecba%9b HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
  EXPECT_NE(console.find("/api/caf\xc3\xa9 404"), std::string::npos) << console;
  EXPECT_NE(console.find("/api/x\\u{202E}cba\\x9B 404"), std::string::npos) << console;
  // Every character outside printable text is shown by its number, in braces, so that one past
  // four digits is never read as four and the next character ("\\uE0001" read as U+E000 and "1"):
  // the format characters, those ignored by default (a tag character among them), private use,
  // noncharacters and what Unicode has not assigned. Nothing a caller sends hides among what the
  // console shows.
  const struct {
    const char* sent;
    const char* shown;
  } invisible[] = {
      {"%e2%80%8b%e2%80%8d%e2%81%a0%ef%bb%bf%ef%bf%b9", "\\u{200B}\\u{200D}\\u{2060}\\u{FEFF}\\u{FFF9}"},
      {"%f3%a0%80%81", "\\u{E0001}"},
      {"%ee%80%80" "1", "\\u{E000}1"},
      {"%f3%b0%80%80%f4%8f%bf%bd", "\\u{F0000}\\u{10FFFD}"},
      {"%ef%b7%90%ef%bf%be%f0%9f%bf%bf", "\\u{FDD0}\\u{FFFE}\\u{1FFFF}"},
      {"%cd%b8%f1%80%80%80", "\\u{378}\\u{40000}"},
  };
  for (const auto& [sent, shown] : invisible) {
    console.clear();
    exchange("GET /api/x" + std::string(sent) + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    EXPECT_NE(console.find("/api/x" + std::string(shown) + " 404"), std::string::npos) << sent << ": " << console;
  }
}

}  // namespace
}  // namespace study_server_test
