// velm-study-server under a study's load: 100 participants at once, each making a week of the
// app's calls (sign-up, sign-in, the daily task list, two surveys step by step, photographs,
// medicines, the drug log, a voice note, an adverse event, a ticket, the lists behind them),
// over loopback HTTP. The server runs on one core (its threads pinned to CPU 0, the
// participants elsewhere); the participants arrive over two seconds. Run twice: with no pause between a participant's calls (the
// server saturated: its requests per second), and with a participant's pause of 250 ms between
// calls, as a person using the app would leave (the latency a participant sees). Counters:
// requests per second and the latency percentiles in milliseconds, over every call and over
// the calls other than sign-up and sign-in (whose password hashing is deliberately slow).

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "server/study_server.h"

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr int participants = 100;

void pinTo(int cpu) {
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(cpu, &set);
  sched_setaffinity(0, sizeof set, &set);
}

struct Timings {
  std::mutex lock;
  std::vector<double> all;
  std::vector<double> withoutHashing;
  int failures = 0;
};

class Participant {
 public:
  Participant(int port, int number, int pauseMilliseconds, Timings& timings)
      : client_("127.0.0.1", port), number_(number), pause_(pauseMilliseconds), timings_(timings) {
    client_.set_read_timeout(120);
  }

  void liveAWeek() {
    const json account{{"email", "p" + std::to_string(number_) + "@example.org"}, {"password", "secret-12"}};
    token_ = call("POST", "/api/qir/registerUser", account, true).value("authToken", "");
    call("POST", "/api/otp/sendOtp?type=email");
    call("POST", "/api/otp/verifyOtp", {{"code", "2468"}});
    for (int question = 0; question < 5; ++question) call("POST", "/api/answers/save", {{"forward", "TRUE"}, {"answer", "Yes"}});
    call("POST", "/api/images/save-part-image", {{"description", "Back"}, {"partImage", photo()}});
    call("GET", "/api/patient/getPatientStudyStatus");
    call("POST", "/api/consent/saveUserConsent", json::object());
    for (int day = 0; day < 7; ++day) {
      if (day == 3) token_ = call("POST", "/api/qir/authenticate", account, true).value("authToken", "");
      call("GET", "/api/qir/patient/task-list");
      call("GET", "/api/notifications/list");
    }
    for (const char* survey : {"101", "102"}) {
      call("POST", "/api/qir/survey/answer-save", {{"surveyId", survey}, {"forward", "NONE"}});
      for (int question = 0; question < 8; ++question) {
        call("POST", "/api/qir/survey/answer-save", {{"surveyId", survey}, {"forward", "TRUE"}, {"answer", "3"}});
      }
    }
    for (const char* part : {"frontOfYourBody", "backOfYourBody", "leftSideOfYourBody", "rightSideOfYourBody"}) {
      call("POST", "/api/qir/surveyImage/save-survey-image",
           {{"title", "fullBody"}, {"description", part}, {"partImage", photo()}});
    }
    call("POST", "/api/qir/surveyImage/getAllImages");
    call("GET", "/api/medicine/getAllMedicineContent");
    call("POST", "/api/patientMedication/savePatientMedication", {{"medicineName", "Demo study drug"}});
    call("GET", "/api/patientMedication/getPatientMedication");
    call("POST", "/api/studyDrugLog/updateStudyDrugLog", {{"drugLogId", "1"}, {"location", "Home"}});
    call("GET", "/api/studyDrugLog/getStudyDrugLogByPatientId");
    call("POST", "/api/userVoiceDiary/uploadUserVoice/", {{"title", "Monday"}, {"file", photo()}});
    call("GET", "/api/userVoiceDiary/getUserVoiceDiaries/1");
    call("POST", "/api/adverseEvents/saveAdverseEvents", {{"description", "Redness"}});
    call("GET", "/api/adverseEventAnswers/getPatientAdverseEvents");
    call("POST", "/api/suggestionTicket/saveSuggestionTicket", {{"title", "Question"}, {"description", "When?"}});
    call("GET", "/api/suggestionTicket/getAllSuggestionTicket");
    call("POST", "/api/notifications/addNotificationSchedule", {{"startTime", "08:00"}, {"endTime", "20:00"}});
    call("POST", "/api/logout");
  }

 private:
  static std::string photo() { return "/9j/" + std::string(2044, 'A'); }

  json call(const std::string& method, const std::string& path, const json& body = nullptr, bool hashing = false) {
    if (pause_ > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pause_));
    httplib::Headers headers;
    if (!token_.empty()) headers.emplace("Authorization", "Bearer " + token_);
    const auto started = Clock::now();
    auto reply = method == "GET" ? client_.Get(path, headers)
                                 : client_.Post(path, headers, body.is_null() ? "" : body.dump(), "application/json");
    const double milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    std::lock_guard guard(timings_.lock);
    timings_.all.push_back(milliseconds);
    if (!hashing) timings_.withoutHashing.push_back(milliseconds);
    if (!reply || reply->status != 200) {
      if (timings_.failures < 5) {
        std::fprintf(stderr, "%s %s: %s\n", method.c_str(), path.c_str(),
                     reply ? std::to_string(reply->status).c_str() : httplib::to_string(reply.error()).c_str());
      }
      ++timings_.failures;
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
    state.SetIterationTime(elapsed.count());
    state.counters["requests"] = static_cast<double>(timings.all.size());
    state.counters["failures"] = timings.failures;
    state.counters["req_per_s"] = static_cast<double>(timings.all.size()) / elapsed.count();
    state.counters["p50_ms"] = percentile(timings.all, 0.50);
    state.counters["p99_ms"] = percentile(timings.all, 0.99);
    state.counters["p99_ms_without_sign_in"] = percentile(timings.withoutHashing, 0.99);
  }
}
BENCHMARK(BM_StudyServerWeekOf100Participants)
    ->ArgName("pause_ms")
    ->Arg(0)
    ->Arg(250)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
