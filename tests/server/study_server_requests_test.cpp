// Every request is read whole or refused with its connection closed: a body the server would leave
// unread, or read to another length than its sender meant, is never taken for a next request, the
// sender's own or, behind a proxy's kept connection, another caller's.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "server/database.h"
#include "tests/server/study_server_fixture.h"

namespace study_server_test {
namespace {

using nlohmann::json;

class StudyServerRequestsTest : public StudyServerTest {
 protected:
  // A registration of `email`, whole, as a body could carry it in for the server to run.
  static std::string registrationOf(const std::string& email) {
    const std::string form =
        json{{"email", email}, {"password", "Secret#12"}, {"dateOfBirth", "02/28/1990"}}.dump();
    return "POST /api/qir/registerUser HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
           "Content-Length: " +
           std::to_string(form.size()) + "\r\n\r\n" + form;
  }
  std::int64_t accountsOf(const std::string& email) {
    study_server::Database database(folder / "study.sqlite3");
    return study_server::integerOf(database.query("SELECT COUNT(*) FROM users WHERE email = ?1", {email}).at(0).at(0));
  }
  // The first line the server answers on `socket`, or "" when it ends the connection without one.
  static std::string statusLine(int socket) {
    waitForReplies(socket);
    char line[64] = "";
    const ssize_t got = recv(socket, line, sizeof line - 1, 0);
    const std::string answer(line, got > 0 ? static_cast<std::size_t>(got) : 0);
    return answer.substr(0, answer.find("\r\n"));
  }
  // What the server sends on `socket` until it ends the connection, or until `until` is in it.
  static std::string received(int socket, const std::string& until = "") {
    waitForReplies(socket);
    std::string text;
    char chunk[4096];
    while (until.empty() || text.find(until) == std::string::npos) {
      const ssize_t got = recv(socket, chunk, sizeof chunk, 0);
      if (got <= 0) break;
      text.append(chunk, static_cast<std::size_t>(got));
    }
    return text;
  }
  // The status lines of the answers in `text`, in their order.
  static std::vector<std::string> statusLines(const std::string& text) {
    std::vector<std::string> lines;
    for (auto at = text.find("HTTP/1.1 "); at != std::string::npos; at = text.find("HTTP/1.1 ", at + 1)) {
      lines.push_back(text.substr(at, text.find("\r\n", at) - at));
    }
    return lines;
  }
};

// The header goes first and, once answered, a body that is a registration of its own: a read or
// a HEAD declaring a body, and a POST whose length is not one plain number, are refused, their
// connections end, and the registration never runs.
TEST_F(StudyServerRequestsTest, ARequestWhoseBodyTheServerWouldNotReadIsRefusedAndItsBodyNeverRuns) {
  const struct {
    const char* what;
    std::string header;  // the request line and headers; {length} is the body's length
    const char* answered;
  } cases[] = {
      {"a read with a length", "GET /api/study/fetchStudies HTTP/1.1\r\nContent-Length: {length}\r\n", "HTTP/1.1 400"},
      {"a read in chunks", "GET /api/study/fetchStudies HTTP/1.1\r\nTransfer-Encoding: chunked\r\n", "HTTP/1.1 400"},
      {"a HEAD with a length", "HEAD /api/study/fetchStudies HTTP/1.1\r\nContent-Length: {length}\r\n", "HTTP/1.1 400"},
      {"a POST with two lengths", "POST /api/userTextDiary/saveUserTextDiary HTTP/1.1\r\nContent-Length: 0\r\n"
       "Content-Length: {length}\r\n", "HTTP/1.1 400"},
      {"a POST with a length that is not a number",
       "POST /api/userTextDiary/saveUserTextDiary HTTP/1.1\r\nContent-Length: 0x{length}\r\n", "HTTP/1.1 400"},
      {"a POST with a length beside chunks", "POST /api/userTextDiary/saveUserTextDiary HTTP/1.1\r\n"
       "Content-Length: {length}\r\nTransfer-Encoding: chunked\r\n", "HTTP/1.1 400"},
  };
  int row = 0;
  for (const auto& [what, header, answered] : cases) {
    const std::string email = "inner" + std::to_string(++row) + "@example.org";
    const std::string body = registrationOf(email);
    std::string request = header + "Host: 127.0.0.1\r\n\r\n";
    if (const auto at = request.find("{length}"); at != std::string::npos) {
      request.replace(at, 8, std::to_string(body.size()));
    }
    const int socket = connectFrom();
    ASSERT_EQ(send(socket, request.data(), request.size(), MSG_NOSIGNAL), static_cast<ssize_t>(request.size()));
    EXPECT_TRUE(statusLine(socket).starts_with(answered)) << what;
    send(socket, body.data(), body.size(), MSG_NOSIGNAL);
    EXPECT_TRUE(endedByServer(socket, patience)) << what;
    close(socket);
    EXPECT_EQ(accountsOf(email), 0) << what << ": the body ran as a request";
  }
  // A read declaring an empty body is a plain read.
  const int socket = connectFrom();
  const std::string read = "GET /api/study/fetchStudies HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 0\r\n\r\n";
  send(socket, read.data(), read.size(), MSG_NOSIGNAL);
  EXPECT_EQ(statusLine(socket), "HTTP/1.1 401 Unauthorized");
  close(socket);
}

// A head the server cannot read, and what the HTTP library refuses by itself, are refused as the
// server's other refusals are: one answer, the connection ended, and a body that is a whole
// registration never runs, whether it came with the header or only once the refusal was answered.
TEST_F(StudyServerRequestsTest, ARequestTheLibraryRefusesItselfGetsOneAnswerAndItsBodyNeverRuns) {
  const std::string longText(9000, 'a');
  const struct {
    const char* what;
    std::string header;  // the request line and headers; {length} is the body's length
    const char* answered;
  } cases[] = {
      {"a method it does not know", "BREW /api/qir/registerUser HTTP/1.1\r\nContent-Length: {length}\r\n", "HTTP/1.1 400"},
      {"a header line over 8 KiB", "POST /api/qir/registerUser HTTP/1.1\r\nX-Filler: " + longText +
       "\r\nContent-Length: {length}\r\n", "HTTP/1.1 400"},
      {"a URI over 8 KiB", "POST /api/qir/registerUser?filler=" + longText + " HTTP/1.1\r\nContent-Length: {length}\r\n",
       "HTTP/1.1 414"},
      {"a request line it cannot read", "POST /api/qir/registerUser HTTP/1.2\r\nContent-Length: {length}\r\n",
       "HTTP/1.1 400"},
      {"a header line ending in a bare LF", "GET /api/study/fetchStudies HTTP/1.1\r\nContent-Length: {length}\n",
       "HTTP/1.1 400"},
  };
  int row = 0;
  for (const auto& [what, header, answered] : cases) {
    for (const bool bodyWithHeader : {true, false}) {
      const std::string email = "library" + std::to_string(++row) + "@example.org";
      const std::string body = registrationOf(email);
      std::string request = header + "Host: 127.0.0.1\r\n\r\n";
      request.replace(request.find("{length}"), 8, std::to_string(body.size()));
      if (bodyWithHeader) request += body;
      const int socket = connectFrom();
      ASSERT_EQ(send(socket, request.data(), request.size(), MSG_NOSIGNAL), static_cast<ssize_t>(request.size()));
      std::string answers = received(socket, "}");
      if (!bodyWithHeader) send(socket, body.data(), body.size(), MSG_NOSIGNAL);
      answers += received(socket);
      close(socket);
      const auto lines = statusLines(answers);
      const std::string sent = bodyWithHeader ? " (body with the header)" : " (body once answered)";
      EXPECT_EQ(lines.size(), 1u) << what << sent << ":\n" << answers;
      EXPECT_TRUE(!lines.empty() && lines[0].starts_with(answered)) << what << sent << ":\n" << answers;
      EXPECT_NE(answers.find("Connection: close\r\n"), std::string::npos) << what << sent << ":\n" << answers;
      EXPECT_EQ(accountsOf(email), 0) << what << sent << ": the body ran as a request";
    }
  }
}

// A request that waits to be told to go on with its body, and that the server refuses at its
// header, is refused at once, never told to go on; one the server takes is told to, and runs.
TEST_F(StudyServerRequestsTest, ARequestWaitingToSendItsBodyIsRefusedBeforeItIsToldToGoOn) {
  const struct {
    const char* what;
    const char* header;
    const char* answered;
  } cases[] = {
      {"a body past the cap", "POST /api/userTextDiary/saveUserTextDiary HTTP/1.1\r\nContent-Length: 68157440\r\n",
       "HTTP/1.1 413"},
      {"two lengths", "POST /api/userTextDiary/saveUserTextDiary HTTP/1.1\r\nContent-Length: 5\r\nContent-Length: 6\r\n",
       "HTTP/1.1 400"},
      {"a read with a body", "GET /api/study/fetchStudies HTTP/1.1\r\nContent-Length: 5\r\n", "HTTP/1.1 400"},
      {"another method", "PUT /api/study/fetchStudies HTTP/1.1\r\nContent-Length: 5\r\n", "HTTP/1.1 404"},
  };
  for (const auto& [what, header, answered] : cases) {
    const int socket = connectFrom();
    const std::string request = std::string(header) + "Host: 127.0.0.1\r\nExpect: 100-continue\r\n\r\n";
    send(socket, request.data(), request.size(), MSG_NOSIGNAL);
    const std::string answers = received(socket);
    close(socket);
    const auto lines = statusLines(answers);
    EXPECT_EQ(lines.size(), 1u) << what << ":\n" << answers;
    EXPECT_TRUE(!lines.empty() && lines[0].starts_with(answered)) << what << ":\n" << answers;
  }

  const std::string registration = registrationOf("waited@example.org");
  const auto bodyAt = registration.find("\r\n\r\n") + 2;
  const std::string header = registration.substr(0, bodyAt) + "Expect: 100-continue\r\n\r\n";
  const int socket = connectFrom();
  send(socket, header.data(), header.size(), MSG_NOSIGNAL);
  EXPECT_EQ(received(socket, "\r\n\r\n"), "HTTP/1.1 100 Continue\r\n\r\n");
  const std::string body = registration.substr(bodyAt + 2);
  send(socket, body.data(), body.size(), MSG_NOSIGNAL);
  EXPECT_EQ(statusLine(socket), "HTTP/1.1 200 OK");
  close(socket);
  EXPECT_EQ(accountsOf("waited@example.org"), 1);
}

// Requests sent together, before any answer, are each answered, in their order; a POST with
// neither a length nor chunks among them has no body, and the next request is its own.
TEST_F(StudyServerRequestsTest, RequestsSentTogetherAreEachAnsweredInTheirOrder) {
  signUp();
  const std::string read =
      "GET /api/study/fetchStudies HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + token + "\r\n\r\n";
  const std::string last = "GET /api/none HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
  const struct {
    const char* what;
    std::string requests;
    std::vector<std::string> answered;
  } cases[] = {
      {"a registration, a read, a call of no route", registrationOf("pipelined@example.org") + read + last,
       {"HTTP/1.1 200 OK", "HTTP/1.1 200 OK", "HTTP/1.1 404 Not Found"}},
      {"a POST with no body, a read, a call of no route",
       "POST /api/qir/registerUser HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n" + read + last,
       {"HTTP/1.1 400 Bad Request", "HTTP/1.1 200 OK", "HTTP/1.1 404 Not Found"}},
  };
  for (const auto& [what, requests, answered] : cases) {
    const int socket = connectFrom();
    ASSERT_EQ(send(socket, requests.data(), requests.size(), MSG_NOSIGNAL), static_cast<ssize_t>(requests.size()));
    const std::string answers = received(socket);
    close(socket);
    EXPECT_EQ(statusLines(answers), answered) << what << ":\n" << answers;
  }
  EXPECT_EQ(accountsOf("pipelined@example.org"), 1);
}

// A proxy keeps its connection to the server between callers: after a stranger's read carrying
// 100 KB, the owner's sign-in, sent on the proxy's kept connection or on a new one once the server
// ended it, is answered as the owner's own.
TEST_F(StudyServerRequestsTest, AfterAStrangersReadWithABodyTheNextCallerThroughAKeptConnectionIsAnsweredAsTheirOwn) {
  signUp();
  httplib::Client proxy = loopbackClient();
  proxy.set_keep_alive(true);
  httplib::Request read;
  read.method = "GET";
  read.path = "/api/study/fetchStudies";
  read.body = std::string(100 * 1024, 'x');
  read.set_header("Content-Type", "text/plain");
  const auto strangers = proxy.send(read);
  if (strangers) {
    EXPECT_EQ(strangers->status, 400) << "refused, or cut off while its body was still going";
  }

  const auto owners = proxy.Post("/api/qir/authenticate", json{{"email", "demo@example.org"}, {"password", "Secret#12"}}.dump(),
                                 "application/json");
  ASSERT_TRUE(owners) << httplib::to_string(owners.error());
  EXPECT_EQ(owners->status, 200) << owners->body;
  EXPECT_TRUE(json::parse(owners->body, nullptr, false)["data"].contains("authToken")) << owners->body;
}

// A body declared past the largest the server takes is refused as its header arrives, none of it
// read, and the connection ends.
TEST_F(StudyServerRequestsTest, ABodyDeclaredPastTheCapIsRefusedBeforeAnyOfItIsSent) {
  // A body awaited is cut within a second, unanswered: only a refusal at the header answers it.
  connectionLimits.silence = patience;
  connectionLimits.bodyHeadStart = std::chrono::milliseconds(500);
  connectionLimits.bodyLag = std::chrono::milliseconds(500);
  restart();
  const int socket = connectFrom();
  const std::string header = "POST /api/userVoiceDiary/uploadUserVoice/ HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                             "Content-Type: multipart/form-data; boundary=b\r\nContent-Length: " +
                             std::to_string(65 * 1024 * 1024) + "\r\n\r\n";
  ASSERT_EQ(send(socket, header.data(), header.size(), MSG_NOSIGNAL), static_cast<ssize_t>(header.size()));
  EXPECT_EQ(statusLine(socket), "HTTP/1.1 413 Payload Too Large");
  EXPECT_TRUE(endedByServer(socket, patience));
  close(socket);
  EXPECT_NE(console.find("POST /api/userVoiceDiary/uploadUserVoice/ 413"), std::string::npos) << console;
}

}  // namespace
}  // namespace study_server_test
