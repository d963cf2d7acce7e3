#pragma once

// What the study server's benchmarks share: a server on a free port, a participant enrolled as
// the app enrols, and the check of every call. A benchmark whose calls fail is reported as a
// failure with the first call that failed, never as a figure, and the program ends non-zero.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
// After cstdio: jpeglib.h uses FILE and size_t without including their headers.
#include <jpeglib.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "server/study_server.h"

namespace bench_support {

// Whether a benchmark of this program was reported failed: its exit status says so.
inline std::atomic<bool> benchmarkFailed = false;

// Reports the benchmark failed for `why`: it gives no figures.
inline void failBenchmark(benchmark::State& state, const std::string& why) {
  std::fprintf(stderr, "%s\n", why.c_str());
  benchmarkFailed = true;
  state.SkipWithError(why.c_str());
}

// What a call came back as: its status, or the client's error.
inline std::string outcomeOf(const httplib::Result& reply) {
  if (!reply) return httplib::to_string(reply.error());
  return std::to_string(reply->status) + " " + reply->body.substr(0, 200);
}

// Whether `reply` is an answer with `status`; if not, the benchmark fails, naming `what`.
inline bool answered(benchmark::State& state, const std::string& what, const httplib::Result& reply,
                     int status = 200) {
  if (reply && reply->status == status) return true;
  failBenchmark(state, what + ": " + outcomeOf(reply));
  return false;
}

// A study server on a free port, its data in a fresh folder removed after it.
class BenchServer {
 public:
  explicit BenchServer(const std::string& name, int approvalDelaySeconds = 0)
      : folder_(std::filesystem::temp_directory_path() / (name + std::to_string(std::random_device()()))) {
    study_server::ServerSettings settings;
    settings.port = 0;
    settings.dataDir = folder_;
    settings.demoCode = "2468";
    settings.approvalDelaySeconds = approvalDelaySeconds;
    server_ = std::make_unique<study_server::StudyServer>(settings, [](const std::string&) {});
    server_->start();
  }
  ~BenchServer() {
    server_.reset();
    std::filesystem::remove_all(folder_);
  }
  int port() const { return server_->port(); }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<study_server::StudyServer> server_;
};

// A small real JPEG photograph, Base64 as the app sends it: the server decodes what it keeps.
inline std::string photoBase64() {
  static const std::string photo = [] {
    jpeg_compress_struct encoder{};
    jpeg_error_mgr errors{};
    encoder.err = jpeg_std_error(&errors);
    jpeg_create_compress(&encoder);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&encoder, &buffer, &size);
    encoder.image_width = 64;
    encoder.image_height = 48;
    encoder.input_components = 3;
    encoder.in_color_space = JCS_RGB;
    jpeg_set_defaults(&encoder);
    jpeg_start_compress(&encoder, TRUE);
    std::vector<unsigned char> row(64 * 3);
    while (encoder.next_scanline < encoder.image_height) {
      for (std::size_t x = 0; x < row.size(); ++x) row[x] = static_cast<unsigned char>(x * 5 + encoder.next_scanline * 3);
      unsigned char* line = row.data();
      jpeg_write_scanlines(&encoder, &line, 1);
    }
    jpeg_finish_compress(&encoder);
    std::string text(4 * ((size + 2) / 3), '\0');
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), buffer, static_cast<int>(size));
    std::free(buffer);
    jpeg_destroy_compress(&encoder);
    return text;
  }();
  return photo;
}

// What a participant with eczema answers to a question as the server sends it: a number where
// it asks for one, words where it asks for them, else a choice ("Yes", "1 to 5 years" or the
// first).
inline std::string answerTo(const nlohmann::json& step) {
  std::string type;
  for (const auto& member : step) {
    if (member.is_object() && member.contains("questionType")) type = member.value("questionType", "");
  }
  const nlohmann::json choices = step.value("choices", nlohmann::json::array());
  if (type == "SLIDER" || type == "SCALE" || type == "SCROLL BAR") return "3";
  if (type.find("OPEN_ENDED") != std::string::npos) return "Creams and rest";
  for (const char* preferred : {"Yes", "1 to 5 years"}) {
    for (const nlohmann::json& choice : choices) {
      if (choice.value("choice", "") == preferred) return std::to_string(choice.value("id", 0));
    }
  }
  return choices.empty() ? "3" : std::to_string(choices[0].value("id", 0));
}

// A call as a participant makes it: method, path and JSON body in; the reply's "data" out.
using ParticipantCall = std::function<nlohmann::json(const std::string&, const std::string&, const nlohmann::json&)>;

// A questionnaire from its first question to its last, each answered as the question asks.
inline void answerEveryQuestion(const ParticipantCall& call, const std::string& path, const nlohmann::json& which) {
  nlohmann::json opening = which;
  opening["forward"] = "NONE";
  nlohmann::json step = call("POST", path, opening);
  const int questions = step.value("totalQuestions", 0);
  for (int question = 0; question < questions; ++question) {
    nlohmann::json forward = which;
    forward.update({{"forward", "TRUE"}, {"answer", answerTo(step)}});
    step = call("POST", path, forward);
  }
}

// The enrolment as the app makes it, once the code is accepted: the screening answered question
// by question, a screening photograph, the study's answer (approval at once) and a consent signed
// with a real picture.
inline void enrolAsTheAppDoes(const ParticipantCall& call) {
  answerEveryQuestion(call, "/api/answers/save", {{"studyId", "1"}});
  call("POST", "/api/images/save-part-image", {{"description", "Back"}, {"partImage", photoBase64()}});
  call("GET", "/api/patient/getPatientStudyStatus", nullptr);
  call("POST", "/api/consent/saveUserConsent",
       {{"age", ""}, {"date", "03/04/26"}, {"parentName", ""}, {"patientName", "Pat"}, {"parentSignature", ""},
        {"patientSignature", photoBase64()}});
}

// A participant signed up, verified and enrolled on `client` as `email`: the header their calls
// carry. Every call is checked; none when one failed (the benchmark is failed then).
inline std::optional<httplib::Headers> enrolledCaller(benchmark::State& state, httplib::Client& client,
                                                      const std::string& email = "caller@example.org") {
  httplib::Headers bearer;
  bool failed = false;
  const ParticipantCall call = [&](const std::string& method, const std::string& path, const nlohmann::json& body) {
    if (failed) return nlohmann::json::object();
    const auto reply = method == "GET" ? client.Get(path, bearer)
                                       : client.Post(path, bearer, body.is_null() ? "" : body.dump(), "application/json");
    if (!answered(state, "enrolling, " + method + " " + path, reply)) {
      failed = true;
      return nlohmann::json::object();
    }
    const nlohmann::json parsed = nlohmann::json::parse(reply->body, nullptr, false);
    return parsed.is_object() && parsed.contains("data") ? parsed["data"] : nlohmann::json::object();
  };
  const nlohmann::json signedUp = call(
      "POST", "/api/qir/registerUser", {{"email", email}, {"password", "Secret#12"}, {"dateOfBirth", "02/28/1990"}});
  bearer.emplace("Authorization", "Bearer " + signedUp.value("authToken", ""));
  call("POST", "/api/otp/sendOtp?type=email", nullptr);
  call("POST", "/api/otp/verifyOtp", {{"code", "2468"}});
  enrolAsTheAppDoes(call);
  if (failed) return std::nullopt;
  return bearer;
}

// Room for thousands of connections and their server in one process.
inline void raiseOpenFileLimit() {
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);
}

// The process's memory in MiB: its resident size now ("VmRSS:"), or its peak since
// `resetPeakMemory` ("VmHWM:").
inline double memoryMiB(const char* field) {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  char line[256];
  double kibibytes = 0;
  while (status && std::fgets(line, sizeof line, status)) {
    if (std::strncmp(line, field, std::strlen(field)) == 0) kibibytes = std::atof(line + std::strlen(field) + 1);
  }
  if (status) std::fclose(status);
  return kibibytes / 1024;
}
inline void resetPeakMemory() {
  if (std::FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", refs);
    std::fclose(refs);
  }
}

// A connection to the server on `port` from the loopback address `source` (127.x.y.z, as another
// host's would come); -1, told on the standard error, when it cannot be made.
inline int connectionFrom(int port, std::uint32_t source) {
  const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in from{};
  from.sin_family = AF_INET;
  from.sin_addr.s_addr = htonl(source);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (socket < 0 || bind(socket, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
      connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    std::fprintf(stderr, "a connection from %u.%u.%u.%u: %s\n", source >> 24, (source >> 16) & 0xff, (source >> 8) & 0xff,
                 source & 0xff, std::strerror(errno));
    if (socket >= 0) close(socket);
    return -1;
  }
  return socket;
}

// The benchmarks' main: non-zero when one of them failed.
inline int runBenchmarks(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return benchmarkFailed ? 1 : 0;
}

}  // namespace bench_support
