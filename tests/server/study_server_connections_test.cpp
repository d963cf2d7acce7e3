// What one client's connection can do to the others: slow requests, connections past the bounds,
// bodies past the cap sent in chunks, and pictures declaring more pixels than the app decodes.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "platform/graphics/cg_image.h"
#include "platform/graphics/image.h"
#include "platform/media/camera_feed.h"
#include "platform/security/base64.h"
#include "tests/server/study_server_fixture.h"

namespace study_server_test {
namespace {

using nlohmann::json;

class StudyServerConnectionsTest : public StudyServerTest {
 protected:
  // A connection that sends the start of a request and then, from the caller, a byte now and
  // then, never finishing its headers.
  int slowConnection(const char* source = "127.0.0.1") {
    const int socket = connectFrom(source);
    const std::string start = "GET /api/study/fetchStudies HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
    EXPECT_EQ(send(socket, start.data(), start.size(), MSG_NOSIGNAL), static_cast<ssize_t>(start.size()));
    return socket;
  }

  // A request whose header is in (the server has asked for its body) and of whose body of a
  // megabyte `sent` bytes have gone; from a proxy, naming `forwardedFor` as its caller. It is a
  // sign-in, which needs no session: a call that needs one is refused before its body without it.
  int bodyConnection(const char* source, std::size_t sent = 0, const std::string& forwardedFor = "") {
    const int socket = connectFrom(source);
    send(socket, bodyHeader(forwardedFor).data(), bodyHeader(forwardedFor).size(), MSG_NOSIGNAL);
    waitForReplies(socket);
    char line[32] = "";
    EXPECT_GT(recv(socket, line, sizeof line - 1, 0), 0);
    EXPECT_TRUE(std::string(line).starts_with("HTTP/1.1 100")) << line;
    const std::string body(sent, ' ');
    EXPECT_EQ(send(socket, body.data(), body.size(), MSG_NOSIGNAL), static_cast<ssize_t>(sent));
    return socket;
  }

  static std::string bodyHeader(const std::string& forwardedFor) {
    return "POST /api/qir/authenticate HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
           "Content-Length: 1000000\r\nExpect: 100-continue\r\n" +
           (forwardedFor.empty() ? "" : "X-Forwarded-For: " + forwardedFor + "\r\n") + "\r\n";
  }

  static std::size_t endedAmong(const std::vector<int>& sockets) {
    return static_cast<std::size_t>(std::count_if(sockets.begin(), sockets.end(), [](int socket) {
      return endedByServer(socket, std::chrono::milliseconds(0));
    }));
  }

  // Holds the guard's clock still from the next restart: it moves only as `advanceGuardClock`
  // says, so that who gives way depends on what each connection has sent, never on how fast.
  void holdGuardClock() {
    connectionLimits.clock = [this] { return guardEpoch_ + std::chrono::milliseconds(guardMilliseconds_.load()); };
  }
  void advanceGuardClock(std::chrono::milliseconds by) { guardMilliseconds_ += by.count(); }

  // Waits until the guard counts `bytes` of bodies in memory: every byte sent so far is taken.
  bool guardHolds(std::size_t bytes) {
    return eventually([&] { return server->guard().bodiesHeld() == bytes; });
  }

  // A plain GET on its own connection from `source`, naming `forwardedFor` as its caller when
  // given: the status line, or "" without one.
  std::string statusLineFrom(const char* source, const std::string& path, const std::string& forwardedFor = "") {
    const int socket = connectFrom(source);
    const std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" +
                                (forwardedFor.empty() ? "" : "X-Forwarded-For: " + forwardedFor + "\r\n") + "\r\n";
    send(socket, request.data(), request.size(), MSG_NOSIGNAL);
    waitForReplies(socket);
    char line[64] = "";
    const ssize_t got = recv(socket, line, sizeof line - 1, 0);
    close(socket);
    const std::string answer(line, got > 0 ? static_cast<std::size_t>(got) : 0);
    return answer.substr(0, answer.find("\r\n"));
  }

 private:
  const std::chrono::steady_clock::time_point guardEpoch_ = std::chrono::steady_clock::now();
  std::atomic<std::int64_t> guardMilliseconds_{0};
};

TEST_F(StudyServerConnectionsTest, AHeaderThatTricklesPastItsDeadlineEndsItsConnection) {
  connectionLimits.header = std::chrono::seconds(1);
  restart();
  const int slow = slowConnection();
  // A byte every tenth of a second never leaves the connection silent.
  const bool ended = eventually(
      [&] { return send(slow, "x", 1, MSG_NOSIGNAL) != 1 || endedByServer(slow, std::chrono::milliseconds(100)); });
  close(slow);
  EXPECT_TRUE(ended) << "the server still waits for the header";
  EXPECT_EQ(statusLineFrom("127.0.0.1", "/pages/privacy-policy"), "HTTP/1.1 200 OK");
}

TEST_F(StudyServerConnectionsTest, OneAddressHoldsItsShareAndItsOwnNewCallGoesBeforeItsLongestWaiting) {
  connectionLimits.connectionsPerAddress = 8;
  connectionLimits.patience = std::chrono::milliseconds(300);
  restart();
  std::vector<int> slow;
  for (int i = 0; i < 12; ++i) slow.push_back(slowConnection("127.0.0.2"));
  // Past the share, each new connection is refused or ends an older one: four end, whichever.
  EXPECT_TRUE(eventually([&] { return endedAmong(slow) >= 4; }));
  EXPECT_EQ(endedAmong(slow), 4u) << "connections of one address the server ended";

  // Another address is served at once; the same one once its oldest have waited their patience.
  EXPECT_EQ(statusLineFrom("127.0.0.3", "/pages/privacy-policy"), "HTTP/1.1 200 OK");
  for (int tick = 0; tick < 4; ++tick) {
    for (const int socket : slow) send(socket, "x", 1, MSG_NOSIGNAL);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(statusLineFrom("127.0.0.2", "/pages/privacy-policy"), "HTTP/1.1 200 OK");
  for (const int socket : slow) close(socket);
}

TEST_F(StudyServerConnectionsTest, PastTheBoundInAllTheAddressHoldingMostGivesWayToAnother) {
  connectionLimits.connections = 8;
  connectionLimits.patience = std::chrono::seconds(60);
  restart();
  std::vector<int> slow;
  for (int i = 0; i < 9; ++i) slow.push_back(slowConnection("127.0.0.2"));
  const auto endedCount = [&](std::size_t atLeast) {
    eventually([&] { return endedAmong(slow) >= atLeast; });
    return endedAmong(slow);
  };
  EXPECT_EQ(endedCount(1), 1u) << "the ninth of one address finds no place";
  EXPECT_EQ(statusLineFrom("127.0.0.3", "/pages/privacy-policy"), "HTTP/1.1 200 OK");
  EXPECT_EQ(endedCount(2), 2u) << "another address's caller took the place of one of them";
  for (const int socket : slow) close(socket);
}

TEST_F(StudyServerConnectionsTest, PastTheBoundWithNobodyWaitingANewCallerHearsTheServerIsBusy) {
  connectionLimits.connections = 4;
  // However slowly this machine runs, no held body stalls while the test runs: each starts with
  // the test's whole patience free and keeps ahead of a floor of a byte a second.
  connectionLimits.patience = patience;
  connectionLimits.bodyHeadStart = patience;
  connectionLimits.bodyFloor = 1;
  restart();
  // Four requests from four addresses, whose headers are in and whose bodies come a few bytes a
  // second, so that none falls silent long enough to be dropped: no address holds more than a
  // newcomer's would, so none gives way.
  std::vector<int> held;
  for (const char* source : {"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5"}) held.push_back(bodyConnection(source));
  {
    // Ends with the block, whether the test goes on or fails out of it.
    const std::jthread trickle([&held](std::stop_token stop) {
      while (!stop.stop_requested()) {
        for (const int socket : held) send(socket, " ", 1, MSG_NOSIGNAL);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    });
    httplib::Client client = loopbackClient();
    const auto busy = client.Get("/pages/privacy-policy");
    ASSERT_TRUE(busy) << httplib::to_string(busy.error());
    EXPECT_EQ(busy->status, 503);
    const json refusal = json::parse(busy->body, nullptr, false);
    ASSERT_TRUE(refusal.is_object()) << busy->body.substr(0, 80);
    EXPECT_EQ(refusal.value("error", json::object()).value("message", ""),
              "The server is busy. Please try again in a moment.");
  }
  for (const int socket : held) close(socket);
  httplib::Client client = loopbackClient();
  EXPECT_TRUE(eventually([&] {
    const auto reply = client.Get("/pages/privacy-policy");
    return reply && reply->status == 200;
  })) << "the places of ended connections are free again";
}

// Bodies that keep coming above the floor rate hold their places only while there is room:
// past the memory that bodies may hold together, and past the bound in all for a new caller, the
// body that has taken the most gives way, and the others keep coming. Each body is taken whole
// before the next is sent, the guard's clock still, so that only the bytes decide.
TEST_F(StudyServerConnectionsTest, BodiesAboveTheFloorGiveWayByWhatTheyHaveTakenToMemoryAndToANewCaller) {
  signUp();
  enrol(false);
  connectionLimits.silence = patience;
  connectionLimits.bodiesInMemory = 1'000'000;
  holdGuardClock();
  restart();
  {
    const int most = bodyConnection("127.0.0.2", 500'000);
    ASSERT_TRUE(guardHolds(500'000));
    const int less = bodyConnection("127.0.0.3", 300'000);
    ASSERT_TRUE(guardHolds(800'000));
    const int last = bodyConnection("127.0.0.4", 300'000);
    EXPECT_TRUE(endedByServer(most, patience)) << "past the memory for bodies, the one that has taken the most";
    EXPECT_TRUE(guardHolds(600'000));
    EXPECT_FALSE(endedByServer(less, std::chrono::milliseconds(0)));
    EXPECT_FALSE(endedByServer(last, std::chrono::milliseconds(0)));
    // A new body finds room beside those that keep coming.
    const json note{{"title", "Monday"}, {"text", std::string(60'000, 'w')}};
    EXPECT_EQ(call("POST", "/api/userTextDiary/saveUserTextDiary", note)->status, 200);
    for (const int socket : {most, less, last}) close(socket);
  }

  connectionLimits.connections = 4;
  connectionLimits.bodiesInMemory = 64 * 1024 * 1024;
  restart();
  std::vector<int> bodies;
  std::size_t sent = 0;
  for (const std::size_t size : {64 * 1024, 128 * 1024, 64 * 1024, 64 * 1024}) {
    bodies.push_back(bodyConnection("127.0.0.2", size));
    ASSERT_TRUE(guardHolds(sent += size));
  }
  const auto reply = call("GET", "/api/userTextDiary/getUserTextDiaries/1");
  ASSERT_TRUE(reply) << httplib::to_string(reply.error());
  EXPECT_EQ(reply->status, 200) << "past the bound in all, a new caller is served: " << reply->body.substr(0, 80);
  EXPECT_TRUE(endedByServer(bodies[1], patience)) << "the body that has taken the most made room";
  for (const std::size_t other : {0u, 2u, 3u}) EXPECT_FALSE(endedByServer(bodies[other], std::chrono::milliseconds(0))) << other;
  for (const int socket : bodies) close(socket);
}

// An answer is judged by its progress, as a body is: a participant's large picture taken slowly
// (through a small window, a slice at a time) for longer than the bound on the server's own work
// arrives whole.
TEST_F(StudyServerConnectionsTest, AnAnswerTakenAboveTheFloorRateOutlastsTheExchangeBoundAndArrivesWhole) {
  signUp();
  // A photograph of noise, which compresses to several megabytes: more than the connection's
  // buffers hold, so that most of it goes out only as it is read.
  constexpr std::size_t width = 2400, height = 1800;
  platform::Data rgba(width * height * 4);
  std::minstd_rand noise(7);
  for (std::size_t at = 0; at < rgba.size(); ++at) rgba[at] = at % 4 == 3 ? 255 : static_cast<std::uint8_t>(noise());
  const platform::Data jpeg =
      platform::UIImage::withCGImage(platform::CGImage::create(width, height, std::move(rgba), width * 4))->jpegData(1.0);
  ASSERT_GT(jpeg.size(), 6'000'000u);
  data("POST", "/api/suggestionTicket/saveSuggestionTicket", {{"title", "Rash"}, {"description", "Itchy"}, {"attachment", platform::base64Encode(jpeg)}});
  const std::string name = data("GET", "/api/suggestionTicket/getAllSuggestionTicket")[0]["attachment"];
  // Bounds the server's work on the call, far above what finding a file takes, and far below
  // what taking the answer does.
  connectionLimits.exchange = std::chrono::seconds(2);
  restart();

  const int socket = connectFrom("127.0.0.1", 16 * 1024);
  const std::string request = "GET /api/suggestionTicket/getTicketAttachment?imagePath=" + name +
                              " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + token +
                              "\r\nConnection: close\r\n\r\n";
  ASSERT_EQ(send(socket, request.data(), request.size(), MSG_NOSIGNAL), static_cast<ssize_t>(request.size()));
  waitForReplies(socket);
  // 16 KiB each 20 ms: some 800 KB a second, a hundred times the floor, for several seconds.
  std::string answer;
  char slice[16 * 1024];
  for (ssize_t got = 0; (got = recv(socket, slice, sizeof slice, 0)) > 0;) {
    answer.append(slice, static_cast<std::size_t>(got));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  close(socket);
  const auto headerEnd = answer.find("\r\n\r\n");
  ASSERT_NE(headerEnd, std::string::npos);
  EXPECT_TRUE(answer.starts_with("HTTP/1.1 200")) << answer.substr(0, 40);
  EXPECT_EQ(answer.size() - headerEnd - 4, jpeg.size()) << "the picture arrived whole";
  EXPECT_EQ(answer.substr(headerEnd + 4), platform::stringFromData(jpeg));
}

// Bodies that trickle fill the server: past a bound, one that has fallen behind the floor rate
// gives way, the heaviest address's past the bound in all and the caller's own past its share,
// while a body that keeps coming and a lighter address's keep their places.
TEST_F(StudyServerConnectionsTest, ABodyBehindTheFloorRateGivesWayToANewCallerAndOneThatKeepsComingStays) {
  signUp();
  enrol(false);
  const struct {
    const char* what;
    std::size_t connections;
    std::size_t perAddress;
    const char* caller;
  } cases[] = {{"past the bound in all, a caller of its own", 4, 64, "127.0.0.1"},
               {"past the address's share, its own new call", 1024, 3, "127.0.0.2"}};
  for (const auto& [what, connections, perAddress, caller] : cases) {
    connectionLimits.connections = connections;
    connectionLimits.connectionsPerAddress = perAddress;
    connectionLimits.patience = std::chrono::milliseconds(0);
    // Only the bounds decide who gives way: a slow machine's seconds must not read as silence,
    // and the guard's clock moves only once every body is in.
    connectionLimits.silence = patience;
    holdGuardClock();
    restart();
    // A byte each, far behind the floor; then one ahead of it by several seconds, opened last so
    // that it would be the last to have stalled in any case.
    const std::vector<int> trickling{bodyConnection("127.0.0.2", 1), bodyConnection("127.0.0.2", 1)};
    const int lighter = bodyConnection("127.0.0.3", 1);
    const int steady = bodyConnection("127.0.0.2", 64 * 1024);
    ASSERT_TRUE(guardHolds(3 + 64 * 1024)) << what;
    // The bodies of a byte have stalled, the first first; the steady one is seconds ahead.
    advanceGuardClock(std::chrono::seconds(1));

    httplib::Client client = loopbackClient();
    client.set_interface(caller);
    const std::string text(50'000, 'w');
    const auto reply = client.Post("/api/userTextDiary/saveUserTextDiary", {{"Authorization", "Bearer " + token}},
                                   json{{"title", what}, {"text", text}}.dump(), "application/json");
    ASSERT_TRUE(reply) << what << ": " << httplib::to_string(reply.error());
    EXPECT_EQ(reply->status, 200) << what << ": " << reply->body;

    EXPECT_TRUE(endedByServer(trickling[0], patience)) << what << ": the body that stalled first";
    EXPECT_FALSE(endedByServer(trickling[1], std::chrono::milliseconds(0))) << what;
    EXPECT_FALSE(endedByServer(lighter, std::chrono::milliseconds(0))) << what << ": the lighter address's";
    EXPECT_FALSE(endedByServer(steady, std::chrono::milliseconds(0))) << what << ": the body that keeps coming";
    for (const int socket : {trickling[0], trickling[1], lighter, steady}) close(socket);
  }
  const json notes = data("GET", "/api/userTextDiary/getUserTextDiaries/1");
  ASSERT_EQ(notes.size(), 2u);
  for (const json& note : notes) EXPECT_EQ(note["text"].get<std::string>().size(), 50'000u) << note["title"];
}

// A body judged by its progress rather than by one deadline: a recording sent at a slow
// network's 35 KB a second for longer than the answer is given arrives whole.
TEST_F(StudyServerConnectionsTest, ABodyThatKeepsComingOutlastsTheExchangeBoundAndArrivesWhole) {
  connectionLimits.exchange = std::chrono::seconds(2);
  restart();
  signUp();
  enrol(false);
  // About 105 KB of an MPEG-4 recording, in Base64.
  const std::string recording = recordingBytes(13);
  const std::string body =
      json{{"title", "Monday"}, {"voice", platform::base64Encode(platform::Data(recording.begin(), recording.end()))}}.dump();
  const int socket = connectFrom();
  const std::string header = "POST /api/userVoiceDiary/uploadUserVoice/ HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                             "Authorization: Bearer " + token + "\r\nContent-Type: application/json\r\n"
                             "Connection: close\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  ASSERT_EQ(send(socket, header.data(), header.size(), MSG_NOSIGNAL), static_cast<ssize_t>(header.size()));
  // 3,500 bytes every tenth of a second: three seconds at least, however fast this machine runs.
  for (std::size_t at = 0; at < body.size(); at += 3'500) {
    const std::size_t length = std::min<std::size_t>(3'500, body.size() - at);
    ASSERT_EQ(send(socket, body.data() + at, length, MSG_NOSIGNAL), static_cast<ssize_t>(length)) << "at " << at;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  waitForReplies(socket);
  char line[64] = "";
  const ssize_t got = recv(socket, line, sizeof line - 1, 0);
  close(socket);
  EXPECT_TRUE(std::string(line, got > 0 ? static_cast<std::size_t>(got) : 0).starts_with("HTTP/1.1 200")) << line;

  const json notes = data("GET", "/api/userVoiceDiary/getUserVoiceDiaries/1");
  ASSERT_EQ(notes.size(), 1u);
  const auto stored = call("GET", "/api/userPhotoDiary/getPhoto?imagePath=" + notes[0]["filePath"].get<std::string>());
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->body.size(), recording.size());
  EXPECT_EQ(stored->body, recording);
}

// Past the memory for bodies, a flood of many small bodies from a few addresses gives way before
// a participant's single upload from an address of its own, though that upload is the largest
// body of all: it finishes, and the flood's addresses lose their own bodies.
TEST_F(StudyServerConnectionsTest, PastTheMemoryForBodiesTheFloodsAddressesGiveWayBeforeAnHonestUpload) {
  signUp();
  enrol(false);
  connectionLimits.silence = patience;
  connectionLimits.bodiesInMemory = 2'000'000;
  holdGuardClock();
  restart();
  const std::string recording = recordingBytes(13);
  const std::string body =
      json{{"title", "Monday"}, {"voice", platform::base64Encode(platform::Data(recording.begin(), recording.end()))}}.dump();
  const int upload = connectFrom("127.0.0.9");
  const std::string header = "POST /api/userVoiceDiary/uploadUserVoice/ HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                             "Authorization: Bearer " + token + "\r\nContent-Type: application/json\r\n"
                             "Connection: close\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  const std::size_t half = body.size() / 2;
  ASSERT_EQ(send(upload, header.data(), header.size(), MSG_NOSIGNAL), static_cast<ssize_t>(header.size()));
  ASSERT_EQ(send(upload, body.data(), half, MSG_NOSIGNAL), static_cast<ssize_t>(half));
  ASSERT_TRUE(guardHolds(half));

  // Four addresses of twelve bodies each, every body smaller than the upload's half: together
  // past the memory, each address past anything the upload holds.
  std::vector<int> flood;
  for (int round = 0; round < 12; ++round) {
    for (const char* source : {"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5"}) flood.push_back(bodyConnection(source, 50'000));
  }
  EXPECT_TRUE(eventually([&] { return endedAmong(flood) > 0; }));
  EXPECT_LE(server->guard().bodiesHeld(), connectionLimits.bodiesInMemory);
  ASSERT_FALSE(endedByServer(upload, std::chrono::milliseconds(0))) << "the upload gave way to the flood";

  ASSERT_EQ(send(upload, body.data() + half, body.size() - half, MSG_NOSIGNAL), static_cast<ssize_t>(body.size() - half));
  waitForReplies(upload);
  char line[64] = "";
  const ssize_t got = recv(upload, line, sizeof line - 1, 0);
  close(upload);
  EXPECT_TRUE(std::string(line, got > 0 ? static_cast<std::size_t>(got) : 0).starts_with("HTTP/1.1 200")) << line;
  for (const int socket : flood) close(socket);
  const json notes = data("GET", "/api/userVoiceDiary/getUserVoiceDiaries/1");
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(call("GET", "/api/userPhotoDiary/getPhoto?imagePath=" + notes[0]["filePath"].get<std::string>())->body, recording);
}

// Past the memory for bodies, a flood spread over addresses that each hold less than a
// participant's upload gives way before it, since each sends four bodies at once: eight addresses
// of four bodies, each of 90 KB in ten seconds, and an upload of 400 KB in those ten seconds.
TEST_F(StudyServerConnectionsTest, PastTheMemoryForBodiesASpreadFloodGivesWayBeforeAFasterUpload) {
  connectionLimits.silence = patience;
  connectionLimits.bodiesInMemory = 3'200'000;
  holdGuardClock();
  restart();
  const int upload = bodyConnection("127.0.0.9");
  std::vector<int> flood;
  for (int address = 2; address < 10; ++address) {
    for (int body = 0; body < 4; ++body) flood.push_back(bodyConnection(("127.0.1." + std::to_string(address)).c_str()));
  }
  advanceGuardClock(std::chrono::seconds(10));
  const std::string bytes(400'000, ' ');
  ASSERT_EQ(send(upload, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
  ASSERT_TRUE(guardHolds(bytes.size()));
  for (const int socket : flood) send(socket, bytes.data(), 90'000, MSG_NOSIGNAL);
  EXPECT_TRUE(eventually([&] { return endedAmong(flood) > 0; }));
  EXPECT_TRUE(eventually([&] { return server->guard().bodiesHeld() <= connectionLimits.bodiesInMemory; }));
  EXPECT_FALSE(endedByServer(upload, std::chrono::milliseconds(0))) << "the upload gave way to the flood";
  for (const int socket : flood) close(socket);
  close(upload);
}

// Past the memory for bodies, an address gives way by what its bodies hold, times how many it
// sends at once, whatever their pace: bodies that burst as they open, after a participant's
// upload has come for a while, pay for all they hold. Each case's bodies open in turn, the
// guard's clock moved on before some, and the last takes them past the memory.
TEST_F(StudyServerConnectionsTest, PastTheMemoryForBodiesWhatABodyHoldsCountsWhateverItsPace) {
  connectionLimits.silence = patience;
  connectionLimits.bodiesInMemory = 1'000'000;
  holdGuardClock();
  struct Body {
    const char* source;
    std::size_t bytes;
    std::chrono::seconds after;
  };
  const struct {
    const char* what;
    std::vector<Body> bodies;
    std::size_t givesWay;
  } cases[] = {
      {"three bursts from one address, 100 s into an upload",
       {{"127.0.0.9", 400'000, {}}, {"127.0.0.2", 240'000, std::chrono::seconds(100)}, {"127.0.0.2", 200'000, {}},
        {"127.0.0.2", 200'000, {}}},
       1},
      {"one burst larger than an upload 100 s old",
       {{"127.0.0.9", 300'000, {}}, {"127.0.0.2", 750'000, std::chrono::seconds(100)}},
       1},
      {"three bodies holding less in all than an upload",
       {{"127.0.0.9", 450'000, {}}, {"127.0.0.2", 100'000, {}}, {"127.0.0.2", 140'000, {}}, {"127.0.0.2", 120'000, {}},
        {"127.0.0.3", 200'000, {}}},
       2},
  };
  for (const auto& [what, bodies, givesWay] : cases) {
    restart();
    std::vector<int> sockets;
    std::size_t held = 0;
    for (const Body& body : bodies) {
      advanceGuardClock(body.after);
      sockets.push_back(bodyConnection(body.source));
      // Sent unchecked: the last body may be the one cut while it is sent.
      const std::string bytes(body.bytes, ' ');
      send(sockets.back(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
      held += body.bytes;
      if (held <= connectionLimits.bodiesInMemory) {
        ASSERT_TRUE(guardHolds(held)) << what;
      }
    }
    EXPECT_TRUE(endedByServer(sockets[givesWay], patience)) << what;
    for (std::size_t other = 0; other < sockets.size(); ++other) {
      if (other != givesWay) {
        EXPECT_FALSE(endedByServer(sockets[other], std::chrono::milliseconds(0))) << what << ": " << other;
      }
    }
    EXPECT_LE(server->guard().bodiesHeld(), connectionLimits.bodiesInMemory) << what;
    for (const int socket : sockets) close(socket);
  }
}

// Past the memory for bodies, slow bodies from many addresses, one each, give way before a
// participant's upload that has kept coming faster over the pace window, though it holds more
// than any of them: five bodies at 9,216 bytes a second, just above the floor rate, beside an
// upload at 40,000, the guard's clock moved a second at a time for twenty seconds.
TEST_F(StudyServerConnectionsTest, PastTheMemoryForBodiesSlowBodiesFromManyAddressesGiveWayBeforeAFasterUpload) {
  connectionLimits.silence = patience;
  connectionLimits.bodiesInMemory = 1'700'000;
  holdGuardClock();
  restart();
  const int upload = bodyConnection("127.0.0.9");
  std::vector<int> flood;
  for (int address = 2; address < 7; ++address) flood.push_back(bodyConnection(("127.0.1." + std::to_string(address)).c_str()));
  const std::string bytes(40'000, ' ');
  std::size_t held = 0;
  for (int second = 1; second <= 20; ++second) {
    advanceGuardClock(std::chrono::seconds(1));
    ASSERT_EQ(send(upload, bytes.data(), 40'000, MSG_NOSIGNAL), 40'000) << second;
    held += 40'000;
    for (const int socket : flood) {
      // Sent unchecked: in the last second one of them takes the bodies past the memory.
      send(socket, bytes.data(), 9'216, MSG_NOSIGNAL);
      held += 9'216;
      if (held <= connectionLimits.bodiesInMemory) {
        ASSERT_TRUE(guardHolds(held)) << second;
      }
    }
  }
  bool uploadEnded = false;
  EXPECT_TRUE(eventually([&] {
    uploadEnded = endedByServer(upload, std::chrono::milliseconds(0));
    return uploadEnded || endedAmong(flood) > 0;
  }));
  EXPECT_FALSE(uploadEnded) << "the upload gave way to the flood";
  EXPECT_GT(endedAmong(flood), 0u);
  EXPECT_LE(server->guard().bodiesHeld(), connectionLimits.bodiesInMemory);
  for (const int socket : flood) close(socket);
  close(upload);
}

// Behind a trusted proxy each request counts, from its header to its answer, for the caller the
// proxy names: a caller past its share is refused while the proxy's other callers come in, a
// kept connection idle between requests counts for nobody's share, and past the memory for
// bodies the caller whose bodies weigh the most gives way. A peer not trusted is its own
// address, whatever it names.
TEST_F(StudyServerConnectionsTest, ThroughATrustedProxyEachRequestCountsForTheCallerItNames) {
  connectionLimits.connectionsPerAddress = 2;
  connectionLimits.silence = patience;
  connectionLimits.patience = patience;
  connectionLimits.bodiesInMemory = 1'000'000;
  holdGuardClock();
  trustedProxies = {"127.0.0.50"};
  restart();
  const char* proxy = "127.0.0.50";
  const std::vector<int> flood{bodyConnection(proxy, 200'000, "127.0.0.7"), bodyConnection(proxy, 200'000, "127.0.0.7")};
  const int upload = bodyConnection(proxy, 1, "127.0.0.8");
  ASSERT_TRUE(guardHolds(400'001));
  EXPECT_EQ(statusLineFrom(proxy, "/pages/privacy-policy", "127.0.0.7"), "HTTP/1.1 503 Service Unavailable")
      << "a caller past its share";
  EXPECT_EQ(statusLineFrom(proxy, "/pages/privacy-policy", "127.0.0.8"), "HTTP/1.1 200 OK") << "another caller";

  httplib::Client kept = loopbackClient();
  kept.set_interface(proxy);
  kept.set_keep_alive(true);
  ASSERT_EQ(kept.Get("/pages/privacy-policy", {{"X-Forwarded-For", "127.0.0.9"}})->status, 200);
  const std::vector<int> afterIdle{bodyConnection(proxy, 1, "127.0.0.9"), bodyConnection(proxy, 1, "127.0.0.9")};
  ASSERT_TRUE(eventually([&] { return server->guard().bodiesHeld() == 400'003 || endedAmong(afterIdle) > 0; }));
  EXPECT_EQ(endedAmong(afterIdle), 0u) << "the kept connection still counted for the caller it last carried";

  const std::vector<int> direct{bodyConnection("127.0.0.60", 0, "127.0.0.11"), bodyConnection("127.0.0.60", 0, "127.0.0.12")};
  EXPECT_EQ(statusLineFrom("127.0.0.60", "/pages/privacy-policy", "127.0.0.13"), "HTTP/1.1 503 Service Unavailable")
      << "a peer not trusted, past its own share";

  const std::string bytes(500'000, ' ');
  ASSERT_EQ(send(upload, bytes.data(), 500'000, MSG_NOSIGNAL), 500'000);
  ASSERT_TRUE(guardHolds(900'003));
  send(flood[0], bytes.data(), 150'000, MSG_NOSIGNAL);
  EXPECT_TRUE(endedByServer(flood[0], patience)) << "the body of the caller weighing the most";
  EXPECT_FALSE(endedByServer(upload, std::chrono::milliseconds(0))) << "the upload gave way";
  EXPECT_FALSE(endedByServer(flood[1], std::chrono::milliseconds(0)));
  for (const std::vector<int>* sockets : {&flood, &afterIdle, &direct}) {
    for (const int socket : *sockets) close(socket);
  }
  close(upload);
}

// The threads a flood of connections started end once they have been idle for their time.
TEST_F(StudyServerConnectionsTest, TheThreadsAFloodStartedEndOnceIdle) {
  connectionLimits.idleThread = std::chrono::milliseconds(200);
  restart();
  const auto threads = [] {
    return std::distance(std::filesystem::directory_iterator("/proc/self/task"), std::filesystem::directory_iterator{});
  };
  const auto before = threads();
  std::vector<int> flood;
  for (int connection = 0; connection < 200; ++connection) {
    flood.push_back(slowConnection(("127.0.2." + std::to_string(1 + connection % 50)).c_str()));
  }
  EXPECT_TRUE(eventually([&] { return threads() >= before + 200; })) << threads();
  for (const int socket : flood) close(socket);
  EXPECT_TRUE(eventually([&] { return threads() <= before; })) << threads() << " threads, " << before << " before";
}

// httplib writes an answer's header and body apart; under Nagle's rule the body of each answer on
// a kept connection would wait for the client's delayed acknowledgement.
TEST_F(StudyServerConnectionsTest, AKeptConnectionIsServedWithoutNaglesDelay) {
  const int socket = connectFrom();
  const std::string request = "GET /pages/privacy-policy HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  ASSERT_EQ(send(socket, request.data(), request.size(), MSG_NOSIGNAL), static_cast<ssize_t>(request.size()));
  waitForReplies(socket);
  char answer[64] = "";
  ASSERT_GT(recv(socket, answer, sizeof answer - 1, 0), 0);
  ASSERT_TRUE(std::string(answer).starts_with("HTTP/1.1 200")) << answer;

  // The server's end of this connection, found among this process's sockets by its peer.
  sockaddr_in mine{};
  socklen_t length = sizeof mine;
  getsockname(socket, reinterpret_cast<sockaddr*>(&mine), &length);
  int served = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    const int descriptor = std::stoi(entry.path().filename().string());
    sockaddr_in peer{};
    socklen_t peerLength = sizeof peer;
    if (descriptor == socket || getpeername(descriptor, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0 ||
        peer.sin_family != AF_INET || peer.sin_port != mine.sin_port || peer.sin_addr.s_addr != mine.sin_addr.s_addr) {
      continue;
    }
    int noDelay = 0;
    socklen_t optionLength = sizeof noDelay;
    ASSERT_EQ(getsockopt(descriptor, IPPROTO_TCP, TCP_NODELAY, &noDelay, &optionLength), 0);
    EXPECT_NE(noDelay, 0) << "the server's end waits to gather small writes";
    ++served;
  }
  EXPECT_GT(served, 0) << "the server's end of the connection";
  close(socket);
}

TEST_F(StudyServerConnectionsTest, SlowConnectionsHoldNoOtherCaller) {
  signUp();
  std::vector<int> slow;
  for (int i = 0; i < 40; ++i) slow.push_back(slowConnection());
  std::jthread trickle([&slow](std::stop_token stop) {
    while (!stop.stop_requested()) {
      for (const int socket : slow) send(socket, "x", 1, MSG_NOSIGNAL);
      for (int tick = 0; tick < 10 && !stop.stop_requested(); ++tick) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    }
  });
  // A server with its workers held by the slow connections answers not at all while they trickle.
  httplib::Client client = loopbackClient();
  for (int i = 0; i < 5; ++i) {
    auto reply = client.Get("/api/study/fetchStudies", {{"Authorization", "Bearer " + token}});
    EXPECT_TRUE(reply) << "call " << i << ": " << httplib::to_string(reply.error());
    if (!reply) break;
    EXPECT_EQ(reply->status, 200);
  }
  trickle.request_stop();
  trickle.join();
  for (const int socket : slow) close(socket);
}

TEST_F(StudyServerConnectionsTest, AChunkedBodyPastTheCapIsRefusedAndNothingIsStored) {
  signUp();
  httplib::Client client = loopbackClient();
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
// A request refused before its body is read ends its connection once the refusal is out: what
// is left of its body is never read as a next request.
TEST_F(StudyServerConnectionsTest, ARequestRefusedBeforeItsBodyEndsItsConnection) {
  connectionLimits.silence = patience;
  restart();
  const int socket = connectFrom();
  const std::string put = "PUT /api/userTextDiary/saveUserTextDiary HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                          "Content-Type: application/json\r\nContent-Length: 100\r\n\r\n{\"title\": ";
  ASSERT_EQ(send(socket, put.data(), put.size(), MSG_NOSIGNAL), static_cast<ssize_t>(put.size()));
  waitForReplies(socket);
  char line[32] = "";
  ASSERT_GT(recv(socket, line, sizeof line - 1, 0), 0);
  EXPECT_TRUE(std::string(line).starts_with("HTTP/1.1 404")) << line;
  EXPECT_TRUE(endedByServer(socket, patience));
  close(socket);
}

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
  httplib::Client client = loopbackClient();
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
