/*
 * Runs a study server inside the test process and drives it over loopback HTTP. `restart` builds
 * the server from the fixture's fields, `call` sends one request with the current token, and
 * `data` checks the reply and unwraps it; sign-up, screening, photographs and consent are
 * sequences of `data` calls, each relying on the token and server state the earlier ones left.
 * Free functions serve tests that talk to a server process or a bare socket instead. The rest
 * makes inputs (JPEGs, a photograph, a recording) and holds picture turns so that a test can watch
 * the server while they are taken.
 */
#include "tests/server/study_server_fixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>

#include <random>
#include <thread>

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/media/aac_file.h"
#include "platform/media/camera_feed.h"
#include "platform/security/base64.h"
#include "tests/support/photograph_view_titles.h"

namespace study_server_test {

// Compresses in memory, one row at a time. libjpeg's standard error handler ends the process on a
// fatal error, so a recipe must pair colour spaces the library can convert.
std::string encodedJpeg(const JpegRecipe& recipe) {
  jpeg_compress_struct encoder{};
  jpeg_error_mgr errors{};
  encoder.err = jpeg_std_error(&errors);
  jpeg_create_compress(&encoder);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&encoder, &buffer, &size);
  encoder.image_width = static_cast<JDIMENSION>(recipe.width);
  encoder.image_height = static_cast<JDIMENSION>(recipe.height);
  // The component count must match the colour space: 4 for CMYK, 1 for grey, 3 otherwise. It also
  // sets the row's length, so 64 CMYK pixels take 256 bytes.
  encoder.input_components = recipe.given == JCS_CMYK ? 4 : recipe.given == JCS_GRAYSCALE ? 1 : 3;
  encoder.in_color_space = recipe.given;
  jpeg_set_defaults(&encoder);
  // Comes after the defaults, which choose a stored colour space of their own from the input's and
  // would overwrite this one.
  jpeg_set_colorspace(&encoder, recipe.kept);
  if (recipe.progressive) jpeg_simple_progression(&encoder);
  jpeg_start_compress(&encoder, TRUE);
  std::vector<unsigned char> row(static_cast<std::size_t>(recipe.width) * static_cast<std::size_t>(encoder.input_components));
  while (encoder.next_scanline < encoder.image_height) {
    // Values wrap at 256: byte 40 of row 10 is 280 + 50 = 330, kept as 74.
    for (std::size_t x = 0; x < row.size(); ++x) row[x] = static_cast<unsigned char>(x * 7 + encoder.next_scanline * 5);
    unsigned char* line = row.data();
    jpeg_write_scanlines(&encoder, &line, 1);
  }
  // Only finishing flushes the last bytes and settles `buffer` and `size`, so the copy is taken
  // after it. libjpeg allocates the buffer and leaves freeing it to the caller.
  jpeg_finish_compress(&encoder);
  std::string bytes(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);
  jpeg_destroy_compress(&encoder);
  return bytes;
}

void StudyServerTest::SetUp() {
  std::random_device random;
  folder = std::filesystem::temp_directory_path() / ("velm-server-" + std::to_string(random()));
  restart();
}

// The server goes first, so that nothing is still using the folder when it is removed. The error
// code keeps a failed removal from throwing out of the teardown.
void StudyServerTest::TearDown() {
  server.reset();
  study_server::StudyState::resetClock();
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

// Settings are read from the fixture's fields here, so a test that changes one must call this
// again for it to take effect. `token` and `console` carry over.
void StudyServerTest::restart() {
  // The old server must be gone before a new one opens the same folder.
  server.reset();
  study_server::ServerSettings settings;
  // The system picks a free port, which may differ after each restart; clients made earlier may
  // then point at the old one.
  settings.port = 0;
  settings.dataDir = folder;
  settings.demoCode = code;
  settings.approvalDelaySeconds = approvalDelaySeconds;
  settings.qualityAccount = {"demo", "demo"};
  settings.connectionLimits = connectionLimits;
  settings.trustedProxies = trustedProxies;
  settings.participantStorageBytes = participantStorageBytes;
  settings.zone = zone;
  server = std::make_unique<study_server::StudyServer>(settings, [this](const std::string& line) {
    console += line + "\n";
  });
  server->start();
}

// The caller owns the returned socket and closes it. Binding without a port lets the system choose
// one, so only the source address is fixed.
int loopbackConnection(int port, const char* source, int window) {
  const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
  // Set before connecting, because TCP settles its window scaling during the handshake.
  if (window > 0) setsockopt(socket, SOL_SOCKET, SO_RCVBUF, &window, sizeof window);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  inet_pton(AF_INET, source, &local.sin_addr);
  EXPECT_EQ(bind(socket, reinterpret_cast<sockaddr*>(&local), sizeof local), 0) << source;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  EXPECT_EQ(connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  return socket;
}

void StudyServerTest::waitForReplies(int socket) {
  const timeval wait{patience.count(), 0};
  setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
}

// Unread bytes are drained first, since an answer may precede the end: `recv` gives 0 for an
// orderly close and a negative value for a reset. Each poll gets the full `wait`, so it bounds the
// silence between chunks.
bool StudyServerTest::endedByServer(int socket, std::chrono::milliseconds wait) {
  pollfd watched{socket, POLLIN, 0};
  while (poll(&watched, 1, static_cast<int>(wait.count())) == 1) {
    char unread[4096];
    const ssize_t got = recv(socket, unread, sizeof unread, MSG_DONTWAIT);
    if (got <= 0) return true;
  }
  return false;
}

// The condition is asked at least once and not again after it holds, so what its last call did,
// such as opening a file, stays for the caller.
bool StudyServerTest::eventually(const std::function<bool()>& condition) {
  const auto until = std::chrono::steady_clock::now() + patience;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

httplib::Client patientClient(int port) {
  httplib::Client client("127.0.0.1", port);
  client.set_connection_timeout(StudyServerTest::patience);
  client.set_read_timeout(StudyServerTest::patience);
  client.set_write_timeout(StudyServerTest::patience);
  return client;
}

// Any method but GET is sent as a POST, and a null body as empty text. The result is false when no
// reply came, so check it before reading the status.
httplib::Result StudyServerTest::call(const std::string& method, const std::string& path, const nlohmann::json& body,
                                     const httplib::Headers& told) {
  httplib::Client client = loopbackClient();
  client.set_interface(callerAddress);
  httplib::Headers headers = told;
  // Headers may repeat a name: an `Authorization` in `told` is joined by this one, not replaced,
  // unless `token` is empty.
  if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
  const std::string text = body.is_null() ? "" : body.dump();
  if (method == "GET") return client.Get(path, headers);
  return client.Post(path, headers, text, "application/json");
}

// Returns null when no reply came, and the whole parsed body when it has no "data". A body that is
// not JSON gives a discarded value instead of an exception.
nlohmann::json StudyServerTest::data(const std::string& method, const std::string& path, const nlohmann::json& body) {
  auto result = call(method, path, body);
  EXPECT_TRUE(result) << path;
  if (!result) return nullptr;
  EXPECT_EQ(result->status, 200) << path << ": " << result->body;
  auto parsed = nlohmann::json::parse(result->body, nullptr, false);
  return parsed.is_object() && parsed.contains("data") ? parsed["data"] : parsed;
}

// The token is cleared so that registering goes out without one; the two code calls then carry the
// new one. An empty `dateOfBirth` leaves the field out of the form.
void StudyServerTest::signUp(const std::string& email, const std::string& password, const std::string& dateOfBirth) {
  token.clear();
  nlohmann::json form{{"email", email}, {"password", password}, {"firstName", "Dana"}, {"lastName", "Demo"}};
  if (!dateOfBirth.empty()) form["dateOfBirth"] = dateOfBirth;
  token = data("POST", "/api/qir/registerUser", form).value("authToken", "");
  data("POST", "/api/otp/sendOtp?type=email");
  data("POST", "/api/otp/verifyOtp", {{"code", code}, {"email", email}, {"isNew", "true"}});
}

void StudyServerTest::signIn(const std::string& email, const std::string& password) {
  token.clear();
  token = data("POST", "/api/qir/authenticate", {{"email", email}, {"password", password}}).value("authToken", "");
  data("POST", "/api/otp/sendOtp?type=email");
  data("POST", "/api/otp/verifyOtp", {{"code", code}, {"email", email}, {"isNew", "false"}});
}

namespace {

// An adult's consent as the consent screen sends it.
nlohmann::json adultsConsent() {
  return {{"age", ""},         {"date", "03/04/26"},          {"parentName", ""}, {"patientName", "Dana Demo"},
          {"parentSignature", ""}, {"patientSignature", StudyServerTest::photoBase64()}};
}

}  // namespace

void StudyServerTest::answerEveryScreeningQuestion() {
  for (const char* answer : screeningAnswers) {
    data("POST", "/api/answers/save", {{"forward", "TRUE"}, {"answer", answer}, {"studyId", "1"}});
  }
}

void StudyServerTest::photographTheWeeksViews() {
  for (const auto& section : testing_support::photographViewTitles) {
    for (const char* view : section) {
      data("POST", "/api/qir/surveyImage/save-survey-image",
           {{"title", view}, {"description", view}, {"id", ""}, {"partImage", photoBase64()}});
    }
  }
}

// Consent follows without any wait, so this counts on `approvalDelaySeconds` being 0.
void StudyServerTest::enrol(bool photographed) {
  answerEveryScreeningQuestion();
  if (photographed) {
    data("POST", "/api/images/save-part-image", {{"description", "Back"}, {"partImage", photoBase64()}});
  }
  data("POST", "/api/consent/saveUserConsent", adultsConsent());
}

// Stops at the first failed call and reports it by its result rather than a test failure, leaving
// the caller to decide what that means.
bool enrolOver(httplib::Client& client, const httplib::Headers& bearer) {
  for (const char* answer : StudyServerTest::screeningAnswers) {
    const nlohmann::json step{{"forward", "TRUE"}, {"answer", answer}, {"studyId", "1"}};
    const auto reply = client.Post("/api/answers/save", bearer, step.dump(), "application/json");
    if (!reply || reply->status != 200) return false;
  }
  const auto consented = client.Post("/api/consent/saveUserConsent", bearer, adultsConsent().dump(), "application/json");
  return consented && consented->status == 200;
}

// The shot is taken on the first call and kept for the process. It also switches the shared camera
// feed to generated 64 by 48 frames.
std::string StudyServerTest::photoBase64() {
  static const std::string photograph = [] {
    platform::CameraFeed::shared().useGeneratedFrame(64, 48);
    return platform::base64Encode(platform::CameraFeed::shared().nextPhoto().value());
  }();
  return photograph;
}

}  // namespace study_server_test

namespace study_server_test {

std::string StudyServerTest::recordingBytes(double seconds) {
  constexpr int rate = 44'100;
  std::vector<float> samples(static_cast<std::size_t>(seconds * rate));
  // A tone that rises, so that every frame carries sound.
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // The pitch climbs with time: 0.05 radians a sample is about 351 Hz at the start, and after
    // one second the rate has tripled to about 1053 Hz.
    samples[i] = 0.4f * static_cast<float>(std::sin(0.05 * static_cast<double>(i) * (1.0 + static_cast<double>(i) / rate)));
  }
  std::random_device random;
  const auto file = std::filesystem::temp_directory_path() / ("velm-recording-" + std::to_string(random()) + ".m4a");
  // A value returned here stands for a failure.
  EXPECT_FALSE(platform::writeAACFile(file, samples, rate, 64'000).has_value());
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  std::filesystem::remove(file);
  return bytes.str();
}

// Returns only once `count` holders are inside their turns at the same moment, so `count` must not
// exceed the turns that can run together, or this waits forever. `turns` must outlive the holders.
StudyServerTest::PictureTurnsHeld::PictureTurnsHeld(study_server::DecodingTurns& turns, int count) {
  const std::shared_future<void> released = release_.get_future().share();
  // A local is enough: the constructor stays until every holder has counted itself, and after that
  // they touch only their own copy of `released`.
  std::atomic<int> holding = 0;
  for (int turn = 0; turn < count; ++turn) {
    holders_.emplace_back([&turns, &holding, released] {
      turns.inTurn([&] {
        ++holding;
        released.wait();
      });
    });
  }
  while (holding < count) std::this_thread::yield();
}

// The destructor calls this too, and a promise set twice throws, hence the flag. Joining means the
// turns have been given back on return.
void StudyServerTest::PictureTurnsHeld::release() {
  if (released_) return;
  released_ = true;
  release_.set_value();
  for (auto& holder : holders_) holder.join();
}

// A missing reply ends this function, skipping the calls after it; a wrong status or message is
// recorded and the next call still runs.
void StudyServerTest::expectRefused(const std::vector<RefusedCall>& calls) {
  for (const auto& [what, path, body, message] : calls) {
    const auto reply = call("POST", path, body);
    ASSERT_TRUE(reply) << what;
    EXPECT_EQ(reply->status, 400) << what << ": " << reply->body.substr(0, 200);
    EXPECT_EQ(nlohmann::json::parse(reply->body)["error"]["message"], message) << what;
  }
}

}  // namespace study_server_test
