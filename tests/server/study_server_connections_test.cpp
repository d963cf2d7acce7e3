// What one client's connection can do to the others: slow requests, bodies past the cap sent in
// chunks, and pictures declaring more pixels than the app decodes.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/graphics/image.h"
#include "platform/media/camera_feed.h"
#include "tests/server/study_server_fixture.h"

namespace study_server_test {
namespace {

using nlohmann::json;

class StudyServerConnectionsTest : public StudyServerTest {
 protected:
  // A connection that sends the start of a request and then one byte a second, never finishing
  // its headers.
  int slowConnection() {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(server->port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const std::string start = "GET /api/study/fetchStudies HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
    EXPECT_EQ(send(socket, start.data(), start.size(), MSG_NOSIGNAL), static_cast<ssize_t>(start.size()));
    return socket;
  }
};

TEST_F(StudyServerConnectionsTest, SlowConnectionsHoldNoOtherCaller) {
  signUp();
  std::vector<int> slow;
  for (int i = 0; i < 40; ++i) slow.push_back(slowConnection());
  std::atomic<bool> done = false;
  std::thread trickle([&] {
    while (!done) {
      for (const int socket : slow) send(socket, "x", 1, MSG_NOSIGNAL);
      for (int tick = 0; tick < 10 && !done; ++tick) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  });
  // Generous next to a call's usual few milliseconds; a server with its workers held by the
  // slow connections answers not at all while they trickle.
  httplib::Client client("127.0.0.1", server->port());
  client.set_read_timeout(std::chrono::seconds(3));
  for (int i = 0; i < 5; ++i) {
    auto reply = client.Get("/api/study/fetchStudies", {{"Authorization", "Bearer " + token}});
    EXPECT_TRUE(reply) << "call " << i << ": " << httplib::to_string(reply.error());
    if (!reply) break;
    EXPECT_EQ(reply->status, 200);
  }
  done = true;
  trickle.join();
  for (const int socket : slow) close(socket);
}

TEST_F(StudyServerConnectionsTest, AChunkedBodyPastTheCapIsRefusedAndNothingIsStored) {
  signUp();
  httplib::Client client("127.0.0.1", server->port());
  client.set_read_timeout(std::chrono::seconds(60));
  client.set_write_timeout(std::chrono::seconds(60));
  std::string megabyte;
  while (megabyte.size() < 1024 * 1024) megabyte += "words ";
  std::size_t sent = 0;
  // Without a length, httplib sends the body in chunks: {"title": "words words ..."} of 65 MiB.
  auto reply = client.Post(
      "/api/userTextDiary/saveUserTextDiary", {{"Authorization", "Bearer " + token}},
      [&](std::size_t, httplib::DataSink& sink) {
        if (sent == 0) sink.write("{\"title\": \"", 11);
        if (sent < 65) {
          ++sent;
          return sink.write(megabyte.data(), megabyte.size());
        }
        sink.write("\"}", 2);
        sink.done();
        return true;
      },
      "application/json");
  if (reply) {
    EXPECT_EQ(reply->status, 413);
    EXPECT_EQ(json::parse(reply->body)["error"]["message"], "The request is larger than 64 MiB");
  }
  EXPECT_TRUE(data("GET", "/api/userTextDiary/getUserTextDiaries/1").empty()) << "nothing stored";

  // A method no call takes has its body refused unread.
  auto put = client.Put("/api/userTextDiary/saveUserTextDiary", {{"Authorization", "Bearer " + token}},
                        R"({"title": "x"})", "application/json");
  ASSERT_TRUE(put);
  EXPECT_EQ(put->status, 404);
}

// A JPEG of a few kilobytes may declare billions of pixels; the quality check refuses what the
// app would not decode instead of decoding it.
TEST_F(StudyServerConnectionsTest, TheQualityCheckRefusesAPictureLargerThanTheAppDecodes) {
  const platform::Data photo = platform::UIImage::withCGImage(platform::generatedCameraFrame(64, 48))->jpegData(0.5);
  std::string jpeg = platform::stringFromData(photo);
  // The frame header (SOF0 or SOF2) holds the height and the width after its length and precision.
  std::size_t frame = std::string::npos;
  for (std::size_t at = 2; at + 9 < jpeg.size(); ++at) {
    if (static_cast<unsigned char>(jpeg[at]) == 0xFF &&
        (static_cast<unsigned char>(jpeg[at + 1]) == 0xC0 || static_cast<unsigned char>(jpeg[at + 1]) == 0xC2)) {
      frame = at;
      break;
    }
  }
  ASSERT_NE(frame, std::string::npos);
  for (const std::size_t at : {frame + 5, frame + 7}) {
    jpeg[at] = static_cast<char>(0xFF);
    jpeg[at + 1] = static_cast<char>(0xDC);  // 65,500
  }
  httplib::Client client("127.0.0.1", server->port());
  const httplib::MultipartFormDataItems form{{"api_user", "demo", "", ""},
                                              {"api_secret", "demo", "", ""},
                                              {"media", jpeg, "velm.jpg", "image/jpg"}};
  auto reply = client.Post("/quality/1.0/check.json", form);
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 400) << reply->body;
  EXPECT_EQ(json::parse(reply->body)["error"]["message"], "The media is larger than 50,000,000 pixels");
}

}  // namespace
}  // namespace study_server_test
