// velm-study-server under a study's load: 100 participants at once, each enrolling as the app
// does (sign-up, the screening answered question by question, a screening photograph, approval,
// a consent signed with a real picture) and then making a week of the app's calls (sign-in,
// the daily task list, two surveys step by step, photographs,
// medicines, the drug log, a voice note, an adverse event, a ticket, the lists behind them),
// over loopback HTTP. The server runs on one core (its threads pinned to CPU 0, the
// participants elsewhere); the participants arrive over two seconds. Run with no pause between
// a participant's calls (the server saturated: its requests per second), with a participant's
// pause of 250 ms between calls, as a person using the app would leave (the latency a
// participant sees), and at that pace beside 50 slow connections that trickle their headers.
// Counters: requests per second and the latency percentiles in milliseconds, over
// every call and over the calls other than sign-up and sign-in (whose password hashing is
// deliberately slow).
//
// Then one caller's answer time beside slow connections, each sending one byte every two seconds
// and opened again when the server ends it: 50, 1,000 and 5,000 trickling their headers from 50
// other addresses, and a flood of 17 addresses with 64 connections each trickling a body. The
// caller, enrolled, makes 200 calls of the task list: their median, 99th percentile and slowest;
// beside the flood it then sends a real recording of some 5 MB, which must be answered. Needs an open-file limit of about
// 12,000; the program raises its own to the hard limit. Every voice note is a real AAC recording.
//
// Then floods of bodies kept just above the floor rate, from a few addresses and spread over
// many, some bursting as they open, each beside a participant's real recording sent from an address of its own at a
// network's pace (the recording's bytes, time and answer, the peak memory, and
// the memory and threads 30 s after the flood), the CPU time and memory of request bodies of
// costly shapes, and the time a participant's list at the bound on what one participant keeps
// takes to answer.
//
// Last, a call on a kept connection against a call on a new one: 500 calls of the task list
// each way, and the ratio of their rates (1 or more when a kept connection answers at loopback
// speed, far below when each answer waits on the client's delayed acknowledgement).
//
// Every call is checked: a call refused or unanswered (beside a flood too) fails its benchmark,
// which then gives no figures, and the program ends non-zero.

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <cstring>
#include <random>
#include <string>
#include <thread>

#include "platform/media/aac_file.h"
#include "bench/support/study_server_bench.h"
#include "server/study_server.h"

namespace {

using nlohmann::json;
using bench_support::answered;
using bench_support::BenchServer;
using bench_support::enrolledCaller;
using bench_support::failBenchmark;
using bench_support::memoryMiB;
using bench_support::photoBase64;
using bench_support::raiseOpenFileLimit;
using bench_support::resetPeakMemory;
using Clock = std::chrono::steady_clock;

constexpr int participants = 100;

void pinTo(int cpu) {
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(cpu, &set);
  sched_setaffinity(0, sizeof set, &set);
}

// What slow connections send, from loopback addresses of their own (127.0.<subnet>.1 onwards),
// as other hosts would: the start of a request, `burst` bytes at once, then `bytesPerTick` bytes
// each tick.
struct Trickle {
  std::string start;
  unsigned subnet;
  int addresses;
  std::size_t bytesPerTick = 1;
  std::chrono::milliseconds tick{2'000};
  std::size_t burst = 0;
};
// A header never finished, from 50 addresses.
const Trickle headerTrickle{"GET /api/qir/patient/task-list HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Trickle: ", 1, 50};
// A whole header, then a body of 5 MB that never comes, from 17 addresses.
const Trickle bodyTrickle{
    "POST /api/userTextDiary/saveUserTextDiary HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
    "Content-Length: 5000000\r\n\r\n",
    3, 17};

// The same bodies kept just above the floor rate of 8 KiB a second: 9 KiB each second.
const Trickle bodyStream{bodyTrickle.start, 3, 17, 9 * 1024, std::chrono::milliseconds(1'000)};

// Connections that trickle a request and never finish it. One the server ends is opened again
// at the next tick, as an attacker would, until they are closed.
class SlowConnections {
 public:
  SlowConnections(int port, int count, Trickle trickle) : port_(port), trickle_(std::move(trickle)) {
    for (int i = 0; i < count; ++i) sockets_.push_back(open(i));
    ticking_ = std::thread([this] {
      std::unique_lock lock(mutex_);
      const std::string bytes(trickle_.bytesPerTick, ' ');
      while (!closing_.wait_for(lock, trickle_.tick, [this] { return closed_; })) {
        for (std::size_t i = 0; i < sockets_.size(); ++i) {
          // Never waits on a full socket: a connection the server does not read falls behind.
          const bool ended = sockets_[i] < 0 || endedByServer(sockets_[i]);
          const ssize_t sent = ended ? -1 : send(sockets_[i], bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
          if (ended || (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
            if (sockets_[i] >= 0) close(sockets_[i]);
            sockets_[i] = open(static_cast<int>(i));
            ++reopened_;
          }
        }
      }
    });
  }
  ~SlowConnections() {
    {
      std::lock_guard guard(mutex_);
      closed_ = true;
    }
    closing_.notify_all();
    ticking_.join();
    for (const int socket : sockets_) {
      if (socket >= 0) close(socket);
    }
  }
  // How many were ended by the server and opened again.
  int reopened() const { return reopened_; }

 private:
  int open(int number) const {
    // Past 255 addresses, on into the next subnets.
    const int socket = bench_support::connectionFrom(
        port_, (127u << 24) + (trickle_.subnet << 8) + static_cast<unsigned>(1 + number % trickle_.addresses));
    if (socket < 0) return -1;
    send(socket, trickle_.start.data(), trickle_.start.size(), MSG_NOSIGNAL);
    if (trickle_.burst > 0) {
      // A server that reads none of it holds the flood up for a few seconds at most.
      const timeval wait{5, 0};
      setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
      const std::string burst(trickle_.burst, ' ');
      send(socket, burst.data(), burst.size(), MSG_NOSIGNAL);
    }
    return socket;
  }

  // A connection that never finishes its request hears from the server only as it is ended.
  static bool endedByServer(int socket) {
    pollfd watched{socket, POLLIN, 0};
    return poll(&watched, 1, 0) == 1;
  }

  int port_;
  Trickle trickle_;
  std::vector<int> sockets_;
  int reopened_ = 0;
  std::mutex mutex_;
  std::condition_variable closing_;
  bool closed_ = false;
  std::thread ticking_;
};

struct Timings {
  std::mutex lock;
  std::vector<double> all;
  std::vector<double> withoutHashing;
  // A call refused or left unanswered, and an answered call that took longer than a second: a
  // busy machine makes calls slow, which is not the same as the server failing them.
  int failures = 0;
  std::string firstFailure;
  int slow = 0;
};

// A real MPEG-4 AAC recording of that many seconds at that bit rate, as the app's recorder
// writes it: a tone that rises, so that every frame carries sound.
std::string recordingOf(double seconds, int bitRate) {
  constexpr int rate = 44'100;
  std::vector<float> samples(static_cast<std::size_t>(seconds * rate));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = 0.4f * static_cast<float>(std::sin(0.05 * static_cast<double>(i) * (1.0 + static_cast<double>(i) / rate)));
  }
  const auto file = std::filesystem::temp_directory_path() / ("velm-load-recording-" + std::to_string(std::random_device()()) + ".m4a");
  if (platform::writeAACFile(file, samples, rate, bitRate)) std::fprintf(stderr, "no recording written\n");
  std::string bytes(std::filesystem::file_size(file), '\0');
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (in) {
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), in));
    std::fclose(in);
  }
  std::filesystem::remove(file);
  return bytes;
}

// The recording screen's upload: the title and the file's bytes as they are.
httplib::MultipartFormDataItems voiceNoteForm(const std::string& recording) {
  return {{"title", "Monday", "", ""}, {"file", recording, "Monday.m4a", "audio/mp4"}};
}

class Participant {
 public:
  Participant(int port, int number, int pauseMilliseconds, Timings& timings)
      : client_("127.0.0.1", port), number_(number), pause_(pauseMilliseconds), timings_(timings) {
    // Long enough that a slow answer is measured as slow instead of counted as a failure.
    client_.set_connection_timeout(120);
    client_.set_read_timeout(120);
    client_.set_write_timeout(120);
    // Each participant from an address of their own, as phones are.
    client_.set_interface("127.0.2." + std::to_string(1 + number % 250));
  }

  void liveAWeek() {
    const json account{{"email", "p" + std::to_string(number_) + "@example.org"}, {"password", "Secret#12"}};
    json registration = account;
    registration.update({{"firstName", "Pat"}, {"lastName", "Number " + std::to_string(number_)},
                         {"dateOfBirth", "01/15/1990"}});
    token_ = call("POST", "/api/qir/registerUser", registration, true).value("authToken", "");
    call("POST", "/api/otp/sendOtp?type=email");
    call("POST", "/api/otp/verifyOtp", {{"code", "2468"}});
    bench_support::enrolAsTheAppDoes(asCall());
    for (int day = 0; day < 7; ++day) {
      if (day == 3) {
        token_ = call("POST", "/api/qir/authenticate", account, true).value("authToken", "");
        call("POST", "/api/otp/sendOtp?type=email");
        call("POST", "/api/otp/verifyOtp", {{"code", "2468"}});
      }
      call("GET", "/api/qir/patient/task-list");
      call("GET", "/api/notifications/list");
    }
    for (const char* survey : {"101", "102"}) {
      bench_support::answerEveryQuestion(asCall(), "/api/qir/survey/answer-save", {{"surveyId", survey}});
    }
    // The week's photograph task as its screens send each view: described by its title.
    for (const char* view : {"Front of your body", "Left side of your body", "Right side of your body",
                             "Back of your body"}) {
      call("POST", "/api/qir/surveyImage/save-survey-image",
           {{"description", view}, {"id", ""}, {"partImage", photoBase64()}, {"title", view}});
    }
    call("POST", "/api/qir/surveyImage/getAllImages");
    call("GET", "/api/medicine/getAllMedicineContent");
    call("POST", "/api/patientMedication/savePatientMedication",
         {{"medicineName", "Demo study drug"}, {"dosage", "One tablet"}, {"totalDuration", "12 weeks"},
          {"dateAdministered", "2026-12-01T09:00:00.000-0800"}, {"affectedAreaName", "Arms"},
          {"description", "None"}, {"durationLeft", ""}, {"patientId", ""}});
    call("GET", "/api/patientMedication/getPatientMedication");
    call("POST", "/api/studyDrugLog/updateStudyDrugLog",
         {{"drugLogId", "1"}, {"initiatedDate", "1765600000000"}, {"initiatedTime", "1765630000000"},
          {"comments", "With breakfast"}, {"location", "Home"}, {"studyId", "1"}});
    call("GET", "/api/studyDrugLog/getStudyDrugLogByPatientId");
    upload("/api/userVoiceDiary/uploadUserVoice/", voiceNoteForm(recording()));
    call("GET", "/api/userVoiceDiary/getUserVoiceDiaries/1");
    call("POST", "/api/adverseEvents/saveAdverseEvents", {{"description", "Redness"}});
    call("GET", "/api/adverseEventAnswers/getPatientAdverseEvents");
    call("POST", "/api/suggestionTicket/saveSuggestionTicket", {{"title", "Question"}, {"description", "When?"}});
    call("GET", "/api/suggestionTicket/getAllSuggestionTicket");
    call("POST", "/api/notifications/addNotificationSchedule",
         {{"id", "0"}, {"timezone", "UTC"}, {"startDate", "2000-01-01T08:00:00"}, {"endDate", "2000-01-01T20:00:00"},
          {"type", "CUSTOM"}});
    call("POST", "/api/logout");
  }

 private:
  // A voice note of five seconds, made once for every participant.
  static const std::string& recording() {
    static const std::string bytes = recordingOf(5, 64'000);
    return bytes;
  }

  bench_support::ParticipantCall asCall() {
    return [this](const std::string& method, const std::string& path, const json& body) { return call(method, path, body); };
  }

  json call(const std::string& method, const std::string& path, const json& body = nullptr, bool hashing = false) {
    return measured(method + " " + path, hashing, [&](const httplib::Headers& headers) {
      return method == "GET" ? client_.Get(path, headers)
                             : client_.Post(path, headers, body.is_null() ? "" : body.dump(), "application/json");
    });
  }
  json upload(const std::string& path, const httplib::MultipartFormDataItems& form) {
    return measured("POST " + path, false, [&](const httplib::Headers& headers) { return client_.Post(path, headers, form); });
  }

  // One call after the participant's pause, timed and counted; the reply's "data".
  template <typename Send>
  json measured(const std::string& what, bool hashing, const Send& send) {
    if (pause_ > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pause_));
    httplib::Headers headers;
    if (!token_.empty()) headers.emplace("Authorization", "Bearer " + token_);
    const auto started = Clock::now();
    auto reply = send(headers);
    const double milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    std::lock_guard guard(timings_.lock);
    timings_.all.push_back(milliseconds);
    if (!hashing) timings_.withoutHashing.push_back(milliseconds);
    if (milliseconds > 1000) ++timings_.slow;
    if (!reply || reply->status != 200) {
      if (timings_.failures++ == 0) timings_.firstFailure = what + ": " + bench_support::outcomeOf(reply);
      return json::object();
    }
    const json parsed = json::parse(reply->body, nullptr, false);
    return parsed.is_object() && parsed.contains("data") ? parsed["data"] : json::object();
  }

  httplib::Client client_;
  int number_;
  int pause_;
  Timings& timings_;
  std::string token_;
};

double percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<std::size_t>(fraction * values.size()))];
}

void BM_StudyServerWeekOf100Participants(benchmark::State& state) {
  const unsigned cpus = std::max(2u, std::thread::hardware_concurrency());
  for (auto _ : state) {
    const auto folder = std::filesystem::temp_directory_path() / ("velm-load-" + std::to_string(std::random_device()()));
    Timings timings;
    std::chrono::duration<double> elapsed{};
    {
      pinTo(0);  // the server's threads inherit the core
      study_server::ServerSettings settings;
      settings.port = 0;
      settings.dataDir = folder;
      settings.demoCode = "2468";
      settings.approvalDelaySeconds = 0;
      study_server::StudyServer server(settings, [](const std::string&) {});
      server.start();
      const SlowConnections slow(server.port(), static_cast<int>(state.range(1)), headerTrickle);
      const auto started = Clock::now();
      std::vector<std::thread> crowd;
      for (int number = 0; number < participants; ++number) {
        crowd.emplace_back([&, number] {
          pinTo(1 + number % static_cast<int>(cpus - 1));
          // Participants arrive over two seconds, not all in the same instant.
          std::this_thread::sleep_for(std::chrono::milliseconds(20 * number));
          Participant(server.port(), number, static_cast<int>(state.range(0)), timings).liveAWeek();
        });
      }
      for (auto& participant : crowd) participant.join();
      elapsed = Clock::now() - started;
    }
    std::filesystem::remove_all(folder);
    if (timings.failures > 0) {
      failBenchmark(state, std::to_string(timings.failures) + " of " + std::to_string(timings.all.size()) +
                               " calls failed, the first " + timings.firstFailure);
      break;
    }
    state.SetIterationTime(elapsed.count());
    state.counters["requests"] = static_cast<double>(timings.all.size());
    state.counters["failures"] = timings.failures;
    state.counters["slow_over_1s"] = timings.slow;
    state.counters["req_per_s"] = static_cast<double>(timings.all.size()) / elapsed.count();
    state.counters["p50_ms"] = percentile(timings.all, 0.50);
    state.counters["p99_ms"] = percentile(timings.all, 0.99);
    state.counters["p99_ms_without_sign_in"] = percentile(timings.withoutHashing, 0.99);
  }
}
BENCHMARK(BM_StudyServerWeekOf100Participants)
    ->ArgNames({"pause_ms", "slow_connections"})
    ->Args({0, 0})
    ->Args({250, 0})
    ->Args({250, 50})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// A caller who gives up on a call after five seconds.
void setCallerPatience(httplib::Client& client) {
  client.set_read_timeout(std::chrono::seconds(5));
  client.set_write_timeout(std::chrono::seconds(5));
  client.set_connection_timeout(std::chrono::seconds(5));
}

// One caller's 200 calls of the task list, 20 ms apart, each on a new connection as a phone
// coming back would open it: the answered ones' times as counters. A call that failed fails the
// benchmark, with the count of them.
void callTaskListBeside(benchmark::State& state, httplib::Client& client, const httplib::Headers& bearer) {
  std::vector<double> times;
  int failures = 0;
  std::string firstFailure;
  for (int call = 0; call < 200; ++call) {
    const auto started = Clock::now();
    const auto reply = client.Get("/api/qir/patient/task-list", bearer);
    const double milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    if (reply && reply->status == 200) {
      times.push_back(milliseconds);
    } else if (failures++ == 0) {
      firstFailure = "call " + std::to_string(call) + ": " + bench_support::outcomeOf(reply);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (failures > 0) {
    return failBenchmark(state, std::to_string(failures) + " of 200 calls of the task list failed, the first " +
                                    firstFailure);
  }
  state.counters["answered"] = static_cast<double>(times.size());
  state.counters["p50_ms"] = percentile(times, 0.5);
  state.counters["p99_ms"] = percentile(times, 0.99);
  state.counters["max_ms"] = times.empty() ? 0 : *std::max_element(times.begin(), times.end());
}

void BM_StudyServerCallBesideSlowConnections(benchmark::State& state) {
  raiseOpenFileLimit();
  for (auto _ : state) {
    const BenchServer server("velm-slow-");
    httplib::Client client("127.0.0.1", server.port());
    setCallerPatience(client);
    const auto bearer = enrolledCaller(state, client);
    if (!bearer) break;
    const SlowConnections slow(server.port(), static_cast<int>(state.range(0)), headerTrickle);
    // The slow connections fill every place they can, and have waited longer than a new
    // connection's patience, before the caller's first call.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    callTaskListBeside(state, client, *bearer);
    state.counters["slow_reopened"] = slow.reopened();
  }
}
BENCHMARK(BM_StudyServerCallBesideSlowConnections)
    ->ArgName("slow_connections")
    ->Arg(50)
    ->Arg(1000)
    ->Arg(5000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// 17 addresses of 64 connections each, every one with its header in and its body trickling:
// more than the server takes in all.
void BM_StudyServerCallBesideBodyFlood(benchmark::State& state) {
  raiseOpenFileLimit();
  for (auto _ : state) {
    const BenchServer server("velm-flood-");
    httplib::Client client("127.0.0.1", server.port());
    setCallerPatience(client);
    const auto bearer = enrolledCaller(state, client);
    if (!bearer) break;
    const SlowConnections flood(server.port(), 17 * 64, bodyTrickle);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    callTaskListBeside(state, client, *bearer);
    // A participant's real recording of some 5 MB, sent at loopback speed, answered within the
    // caller's patience.
    const std::string recording = recordingOf(310, 256'000);
    const auto upload = client.Post("/api/userVoiceDiary/uploadUserVoice/", *bearer, voiceNoteForm(recording));
    if (!answered(state, "the 5 MB recording beside the flood", upload)) break;
    state.counters["upload_MB"] = static_cast<double>(recording.size()) / 1e6;
    state.counters["upload_5MB_status"] = upload->status;
    state.counters["flood_reopened"] = flood.reopened();
  }
}
BENCHMARK(BM_StudyServerCallBesideBodyFlood)->Iterations(1)->Unit(benchmark::kMillisecond);

// A participant's recording sent from an address of its own at a network's pace, a tenth of a
// second's bytes at a time, from before a flood starts: its bytes, its time and the server's
// answer.
class HonestUpload {
 public:
  HonestUpload(int port, const httplib::Headers& bearer, const std::string& recording, std::size_t bytesPerSecond)
      : body_("--velm-bench\r\nContent-Disposition: form-data; name=\"title\"\r\n\r\nMonday\r\n--velm-bench\r\n"
              "Content-Disposition: form-data; name=\"file\"; filename=\"Monday.m4a\"\r\nContent-Type: audio/mp4\r\n\r\n" +
              recording + "\r\n--velm-bench--\r\n") {
    sending_ = std::thread([this, port, bearer, slice = bytesPerSecond / 10] {
      httplib::Client client("127.0.0.1", port);
      client.set_interface("127.0.9.1");
      client.set_read_timeout(std::chrono::seconds(120));
      client.set_write_timeout(std::chrono::seconds(120));
      client.set_tcp_nodelay(true);
      const auto started = Clock::now();
      const auto reply = client.Post(
          "/api/userVoiceDiary/uploadUserVoice/", bearer, body_.size(),
          [this, slice](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            const std::size_t bytes = std::min(slice, length);
            if (!sink.write(body_.data() + offset, bytes)) return false;
            sent_ += bytes;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            return true;
          },
          "multipart/form-data; boundary=velm-bench");
      seconds_ = std::chrono::duration<double>(Clock::now() - started).count();
      status_ = reply ? reply->status : 0;
    });
  }
  ~HonestUpload() { finish(); }
  void finish() {
    if (sending_.joinable()) sending_.join();
  }
  bool finished() const { return status_ != -1; }
  std::size_t sent() const { return sent_; }
  double seconds() const { return seconds_; }
  int status() const { return status_; }

 private:
  const std::string body_;
  std::atomic<std::size_t> sent_ = 0;
  std::atomic<double> seconds_ = 0;
  std::atomic<int> status_ = -1;
  std::thread sending_;
};

// The threads of this process.
long threadCount() {
  return std::distance(std::filesystem::directory_iterator("/proc/self/task"), std::filesystem::directory_iterator{});
}

// A flood of bodies kept coming at 9 KiB a second, just above the floor rate, from `addresses`
// addresses of `per_address` connections each (1,024 or more in all, the server's bound), each
// body sending `burst_KiB` at once as it opens (again each time the server ends it), while a
// caller calls the task list four times a second and a participant's real recording of
// `honest_kB` goes at `honest_kBps` from an address of its own; the flood lasts until the
// recording is answered (or cut). The calls refused, the recording's bytes, time and answer, the
// server's peak memory during the flood, its memory and threads 30 s after it (threads idle for
// 10 s end).
void BM_StudyServerFloodAboveTheFloorRate(benchmark::State& state) {
  raiseOpenFileLimit();
  const int addresses = static_cast<int>(state.range(0));
  const int perAddress = static_cast<int>(state.range(1));
  const auto honestBytes = static_cast<std::size_t>(state.range(2)) * 1000;
  const auto honestRate = static_cast<std::size_t>(state.range(3)) * 1000;
  Trickle trickle = bodyStream;
  trickle.addresses = addresses;
  trickle.burst = static_cast<std::size_t>(state.range(4)) * 1024;
  // The encoder keeps to no bit rate exactly: a first recording's size tells the length to ask.
  const double firstSeconds = static_cast<double>(honestBytes) / 16'000;
  const std::string first = recordingOf(firstSeconds, 256'000);
  const std::string recording =
      recordingOf(firstSeconds * static_cast<double>(honestBytes) / static_cast<double>(first.size()), 256'000);
  for (auto _ : state) {
    const long threadsBefore = threadCount();
    const BenchServer server("velm-stream-");
    httplib::Client client("127.0.0.1", server.port());
    setCallerPatience(client);
    const auto bearer = enrolledCaller(state, client);
    if (!bearer) break;
    const double before = memoryMiB("VmRSS:");
    resetPeakMemory();
    int calls = 0, refused = 0, reopened = 0;
    std::string firstRefusal;
    HonestUpload honest(server.port(), *bearer, recording, honestRate);
    {
      const SlowConnections flood(server.port(), addresses * perAddress, trickle);
      // Bounded: twice the recording's time at its pace.
      const auto until = Clock::now() + std::chrono::seconds(2 * honestBytes / honestRate + 10);
      while (!honest.finished() && Clock::now() < until) {
        const auto reply = client.Get("/api/qir/patient/task-list", *bearer);
        ++calls;
        if ((!reply || reply->status != 200) && refused++ == 0) firstRefusal = bench_support::outcomeOf(reply);
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
      }
      reopened = flood.reopened();
      state.counters["peak_MiB"] = memoryMiB("VmHWM:");
    }
    honest.finish();
    if (honest.status() != 200) {
      failBenchmark(state, "the honest recording beside the flood was answered " + std::to_string(honest.status()));
      break;
    }
    if (refused > 0) {
      failBenchmark(state, std::to_string(refused) + " of " + std::to_string(calls) +
                               " calls of the task list beside the flood failed, the first " + firstRefusal);
      break;
    }
    state.counters["honest_MB"] = static_cast<double>(recording.size()) / 1e6;
    state.counters["honest_sent_MB"] = static_cast<double>(honest.sent()) / 1e6;
    state.counters["honest_s"] = honest.seconds();
    state.counters["honest_status"] = honest.status();
    state.counters["threads_at_end"] = static_cast<double>(threadCount() - threadsBefore);
    std::this_thread::sleep_for(std::chrono::seconds(30));
    state.counters["threads_30s_after"] = static_cast<double>(threadCount() - threadsBefore);
    state.counters["calls"] = calls;
    state.counters["before_MiB"] = before;
    state.counters["after_MiB"] = memoryMiB("VmRSS:");
    state.counters["flood_reopened"] = reopened;
  }
}
// From 17 addresses, beside a recording of 1 MB at a slow network's 35 kB/s; spread over 32
// addresses, beside one of 5 MB at that pace; over 16 addresses of 64, beside 20.6 MB at 200 kB/s;
// over 128 addresses of 8; over 100 and 200 addresses of one; and over 1,024 addresses of one.
// Then bodies that burst 128 KiB as they open, beside 5 MB at 35 kB/s: over 128 addresses of 8,
// 146 of 7, 170 of 6, 256 of 4, 512 of 2 and 1,024 of one.
BENCHMARK(BM_StudyServerFloodAboveTheFloorRate)
    ->ArgNames({"addresses", "per_address", "honest_kB", "honest_kBps", "burst_KiB"})
    ->Args({17, 64, 1'000, 35, 0})
    ->Args({32, 32, 5'000, 35, 0})
    ->Args({16, 64, 20'600, 200, 0})
    ->Args({128, 8, 5'000, 35, 0})
    ->Args({100, 1, 5'000, 35, 0})
    ->Args({200, 1, 5'000, 35, 0})
    ->Args({1'024, 1, 5'000, 35, 0})
    ->Args({128, 8, 5'000, 35, 128})
    ->Args({146, 7, 5'000, 35, 128})
    ->Args({170, 6, 5'000, 35, 128})
    ->Args({256, 4, 5'000, 35, 128})
    ->Args({512, 2, 5'000, 35, 128})
    ->Args({1'024, 1, 5'000, 35, 128})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// Request bodies of the shapes that cost a reader the most for their length: the CPU time the
// server takes to answer `POST /api/qir/authenticate` with a list of 40,000 empty objects, and
// its peak memory for 10 MB of zeros.
void BM_StudyServerCostlyBodies(benchmark::State& state) {
  for (auto _ : state) {
    const BenchServer server("velm-bodies-");
    httplib::Client client("127.0.0.1", server.port());
    client.set_read_timeout(std::chrono::seconds(600));
    std::string objects = "[{}";
    for (int i = 1; i < 40'000; ++i) objects += ",{}";
    objects += "]";
    const auto cpuSeconds = [] {
      rusage usage{};
      getrusage(RUSAGE_SELF, &usage);
      return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
             static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    };
    const double started = cpuSeconds();
    const auto listed = client.Post("/api/qir/authenticate", objects, "application/json");
    state.counters["objects_40k_cpu_s"] = cpuSeconds() - started;
    // Neither body is a sign-in: each is answered with a refusal in words.
    const auto refused = [&state](const std::string& what, const httplib::Result& reply) {
      if (reply && reply->status >= 400 && reply->status < 500) return true;
      failBenchmark(state, what + ": " + bench_support::outcomeOf(reply));
      return false;
    };
    if (!refused("40,000 empty objects", listed)) break;
    state.counters["objects_40k_status"] = listed->status;

    std::string zeros = "[0";
    while (zeros.size() < 10'000'000) zeros += ",0";
    zeros += "]";
    const double before = memoryMiB("VmRSS:");
    resetPeakMemory();
    const auto zeroed = client.Post("/api/qir/authenticate", zeros, "application/json");
    state.counters["zeros_10MB_peak_MiB"] = memoryMiB("VmHWM:");
    state.counters["zeros_10MB_before_MiB"] = before;
    if (!refused("10 MB of zeros", zeroed)) break;
    state.counters["zeros_10MB_status"] = zeroed->status;
  }
}
BENCHMARK(BM_StudyServerCostlyBodies)->Iterations(1)->Unit(benchmark::kMillisecond);

// A participant's text notes filled to the bound on what one participant keeps, each of 64,000
// control characters (six bytes each when written out): the time their list takes to answer.
void BM_StudyServerListAtTheBound(benchmark::State& state) {
  const BenchServer server("velm-list-");
  httplib::Client client("127.0.0.1", server.port());
  client.set_read_timeout(std::chrono::seconds(600));
  const auto bearer = enrolledCaller(state, client);
  if (!bearer) return;
  const std::string note = json{{"title", "Note"}, {"text", std::string(64'000, '\x01')}}.dump();
  int kept = 0;
  const auto nextNote = [&] { return client.Post("/api/userTextDiary/saveUserTextDiary", *bearer, note, "application/json"); };
  auto reply = nextNote();
  for (; reply && reply->status == 200 && kept < 200; reply = nextNote()) ++kept;
  // The bound is reached when the next note is refused in words.
  if (!answered(state, "the note past the bound", reply, 400)) return;
  std::size_t size = 0;
  for (auto _ : state) {
    const auto list = client.Get("/api/userTextDiary/getUserTextDiaries/1", *bearer);
    if (!answered(state, "the list at the bound", list)) break;
    size = list->body.size();
  }
  state.counters["notes"] = kept;
  state.counters["list_MiB"] = static_cast<double>(size) / (1024 * 1024);
}
BENCHMARK(BM_StudyServerListAtTheBound)->Unit(benchmark::kMillisecond);

// The same 500 calls on one kept connection (the app's HTTP client keeps its connections) and
// each on a new one; the server ends a kept connection after httplib's count of five requests,
// and the client opens the next as the app's does.
void BM_StudyServerKeptConnection(benchmark::State& state) {
  constexpr int calls = 500;
  for (auto _ : state) {
    const BenchServer server("velm-kept-");
    httplib::Client signingUp("127.0.0.1", server.port());
    const auto bearer = enrolledCaller(state, signingUp);
    if (!bearer) break;
    const auto callsPerSecond = [&](bool keepAlive) {
      httplib::Client client("127.0.0.1", server.port());
      setCallerPatience(client);
      client.set_keep_alive(keepAlive);
      int failures = 0;
      const auto started = Clock::now();
      for (int call = 0; call < calls; ++call) {
        const auto reply = client.Get("/api/qir/patient/task-list", *bearer);
        if (!reply || reply->status != 200) ++failures;
      }
      const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
      if (failures > 0) {
        failBenchmark(state, std::to_string(failures) + " of " + std::to_string(calls) + " calls on " +
                                 (keepAlive ? "a kept connection" : "new connections") + " failed");
      }
      return calls / seconds;
    };
    const double kept = callsPerSecond(true);
    const double fresh = callsPerSecond(false);
    if (state.error_occurred()) break;
    state.counters["kept_calls_per_s"] = kept;
    state.counters["new_calls_per_s"] = fresh;
    state.counters["kept_over_new"] = kept / fresh;
  }
}
BENCHMARK(BM_StudyServerKeptConnection)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench_support::runBenchmarks(argc, argv); }
