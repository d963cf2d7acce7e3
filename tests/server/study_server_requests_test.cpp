// Every request is read whole or refused with its connection closed: a body the server would leave
// unread, or read to another length than its sender meant, is never taken for a next request, the
// sender's own or, behind a proxy's kept connection, another caller's.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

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
