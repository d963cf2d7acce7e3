// A fault inside a handler or inside an answer's writer is that caller's 500, or the end of its
// connection once its answer has started to go out, and never the end of the server.
#include "server/guarded_server.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "tests/server/study_server_fixture.h"

namespace study_server_test {
namespace {

// What the server answers to `request` on a connection of its own, read until it ends it.
std::string answerTo(int port, const std::string& request) {
  const int socket = loopbackConnection(port);
  send(socket, request.data(), request.size(), MSG_NOSIGNAL);
  const timeval wait{600, 0};
  setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  std::string text;
  char chunk[4096];
  ssize_t got = 0;
  while ((got = recv(socket, chunk, sizeof chunk, 0)) > 0) text.append(chunk, static_cast<std::size_t>(got));
  close(socket);
  return text;
}

TEST(GuardedServerTest, AFaultInAHandlerOrAWriterEndsOnlyItsCall) {
  study_server::CallerAddresses callers({});
  study_server::ConnectionGuard guard({}, callers);
  std::mutex consoleLock;
  std::string console;
  study_server::GuardedServer server(guard, [&](const std::string& line) {
    std::lock_guard held(consoleLock);
    console += line + "\n";
  });
  server.Get("/handler", [](const httplib::Request&, httplib::Response&) { throw std::runtime_error("no such row"); });
  server.Get("/anything", [](const httplib::Request&, httplib::Response&) { throw 7; });
  server.Get("/writer", [](const httplib::Request&, httplib::Response& response) {
    response.set_content_provider(100, "text/plain", [](std::size_t, std::size_t, httplib::DataSink& sink) -> bool {
      sink.write("0123456789", 10);
      throw std::out_of_range("past the end");
    });
  });
  server.Get("/fine", [](const httplib::Request&, httplib::Response& response) { response.set_content("fine", "text/plain"); });
  const int port = server.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  std::thread listening([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  for (const char* path : {"/handler", "/anything"}) {
    const std::string answer = answerTo(port, std::string("GET ") + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 500 ")) << path << ": " << answer;
    EXPECT_NE(answer.find("\r\nConnection: close\r\n"), std::string::npos) << path << ": " << answer;
    EXPECT_NE(answer.find("\r\nX-Content-Type-Options: nosniff\r\n"), std::string::npos) << path << ": " << answer;
    EXPECT_NE(answer.find(R"({"error":{"code":500,"message":"Something went wrong. Please try again later."}})"),
              std::string::npos)
        << path << ": " << answer;
  }
  // Its header has gone out: the answer is cut short by the connection's end.
  const std::string cut = answerTo(port, "GET /writer HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  EXPECT_TRUE(cut.starts_with("HTTP/1.1 200 ")) << cut;
  EXPECT_TRUE(cut.ends_with("\r\n\r\n0123456789")) << cut;

  EXPECT_TRUE(answerTo(port, "GET /fine HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n").ends_with("fine"))
      << "the server answers on";
  server.stop();
  listening.join();
  std::lock_guard held(consoleLock);
  EXPECT_NE(console.find("A fault in GET /handler: no such row"), std::string::npos) << console;
  EXPECT_NE(console.find("past the end"), std::string::npos) << console;
}

}  // namespace
}  // namespace study_server_test
