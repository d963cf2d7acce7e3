// velm-study-server's cost of a health upload as the app sends it: one call of a list of days,
// each with its steps, exercise, move, stand hours, sleep and date, the zone they were split in
// as a header, over loopback HTTP. Its time for each count of days, and the time per day (flat
// when the cost is linear in the days). Then another enrolled participant's task list timed alone
// and while the longest upload the server takes runs: their medians and the slowest beside it,
// over the median alone (near 1 when no upload holds another participant's call). Uploads past the
// server's bound are timed as the refusals they must be. An upload answered otherwise than it
// must be, or any other call that fails, fails the benchmark: a refusal is not a figure.

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/study_server_bench.h"

namespace {

using bench_support::answered;
using bench_support::BenchServer;
using bench_support::enrolledCaller;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

// The days of each upload the server takes: the app's longest window, and up to the server's bound
// (room for a re-install's catch-up). The last is the one another participant's call is timed
// beside. Past the bound, the uploads the server must refuse at once.
constexpr int uploadDays[] = {32, 200, 400};
constexpr int refusedDays[] = {500, 2'000};

// `days` days up to yesterday in UTC, as the app's health upload lists them.
json healthDays(int days) {
  json list = json::array();
  const std::time_t today = std::time(nullptr);
  for (int back = days; back >= 1; --back) {
    const std::time_t moment = today - static_cast<std::time_t>(back) * 24 * 60 * 60;
    std::tm utc{};
    gmtime_r(&moment, &utc);
    char date[11];
    std::strftime(date, sizeof date, "%Y-%m-%d", &utc);
    list.push_back({{"steps", std::to_string(4'000 + back % 3'000)},
                    {"exercise", "32"},
                    {"move", "410"},
                    {"stand", "9"},
                    {"status", "InBed:Asleep"},
                    {"time", "450:410"},
                    {"studyId", "1"},
                    {"date", date},
                    {"userId", "1"}});
  }
  return list;
}

// The upload of `body` as the app sends it, with a key of its own: its reply and its time in
// milliseconds.
struct TimedUpload {
  httplib::Result reply;
  double milliseconds;
};
TimedUpload timedUpload(httplib::Client& client, const httplib::Headers& bearer, const std::string& body) {
  static std::atomic<int> sent = 0;
  httplib::Headers headers = bearer;
  headers.emplace("Idempotency-Key", "health-upload-" + std::to_string(++sent));
  headers.emplace("X-Health-Day-Zone", "Europe/Berlin");
  const auto started = Clock::now();
  auto reply = client.Post("/api/appleHealth/saveAppleHeathAndSleepData", headers, body, "application/json");
  return {std::move(reply), std::chrono::duration<double, std::milli>(Clock::now() - started).count()};
}

std::string uploadOf(int days) { return "the upload of " + std::to_string(days) + " days"; }

void patient(httplib::Client& client) {
  client.set_read_timeout(std::chrono::seconds(600));
  client.set_write_timeout(std::chrono::seconds(600));
}

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The upload of `days` days, first kept and then sent again (every day taken in place): the time
// of each call. Past the bound, each is refused 413 and keeps nothing.
void BM_HealthUpload(benchmark::State& state) {
  const int days = static_cast<int>(state.range(0));
  const int status = days > uploadDays[std::size(uploadDays) - 1] ? 413 : 200;
  const BenchServer server("velm-health-");
  httplib::Client client("127.0.0.1", server.port());
  patient(client);
  const auto bearer = enrolledCaller(state, client);
  if (!bearer) return;
  const std::string body = healthDays(days).dump();
  double total = 0;
  for (auto _ : state) {
    const TimedUpload upload = timedUpload(client, *bearer, body);
    if (!answered(state, uploadOf(days), upload.reply, status)) break;
    total += upload.milliseconds;
    state.SetIterationTime(upload.milliseconds / 1000);
  }
  if (state.error_occurred()) return;
  state.counters["days"] = days;
  state.counters["body_kB"] = static_cast<double>(body.size()) / 1000;
  state.counters["us_per_day"] = total * 1000 / (static_cast<double>(days) * static_cast<double>(state.iterations()));
}

void registerUploads() {
  auto* uploads = benchmark::RegisterBenchmark("BM_HealthUpload", BM_HealthUpload);
  uploads->ArgName("days")->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
  for (const int days : uploadDays) uploads->Arg(days);
  for (const int days : refusedDays) uploads->Arg(days);
}

// The task list of another participant: 50 calls alone, then calls one after another for as long
// as the longest upload runs.
void BM_CallBesideTheLongestUpload(benchmark::State& state) {
  constexpr int days = uploadDays[std::size(uploadDays) - 1];
  const BenchServer server("velm-health-beside-");
  httplib::Client uploader("127.0.0.1", server.port());
  httplib::Client other("127.0.0.1", server.port());
  patient(uploader);
  patient(other);
  const auto uploaderBearer = enrolledCaller(state, uploader, "uploader@example.org");
  const auto otherBearer = enrolledCaller(state, other, "other@example.org");
  if (!uploaderBearer || !otherBearer) return;
  const std::string body = healthDays(days).dump();
  const auto timedCall = [&]() -> double {
    const auto started = Clock::now();
    const auto reply = other.Get("/api/qir/patient/task-list", *otherBearer);
    if (!answered(state, "the other participant's task list", reply)) return -1;
    return std::chrono::duration<double, std::milli>(Clock::now() - started).count();
  };
  for (auto _ : state) {
    std::vector<double> alone;
    for (int call = 0; call < 50 && !state.error_occurred(); ++call) alone.push_back(timedCall());
    std::vector<double> beside;
    std::atomic<bool> uploading = true;
    std::optional<TimedUpload> upload;
    std::thread uploadingThread([&] {
      upload.emplace(timedUpload(uploader, *uploaderBearer, body));
      uploading = false;
    });
    while (uploading && !state.error_occurred()) beside.push_back(timedCall());
    uploadingThread.join();
    if (state.error_occurred() || !answered(state, uploadOf(days), upload->reply)) break;
    state.counters["upload_ms"] = upload->milliseconds;
    state.counters["alone_p50_ms"] = median(alone);
    state.counters["beside_calls"] = static_cast<double>(beside.size());
    state.counters["beside_p50_ms"] = median(beside);
    state.counters["beside_max_ms"] = beside.empty() ? 0 : *std::max_element(beside.begin(), beside.end());
    state.counters["beside_max_over_alone_p50"] = state.counters["beside_max_ms"] / median(alone);
  }
}
BENCHMARK(BM_CallBesideTheLongestUpload)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  registerUploads();
  return bench_support::runBenchmarks(argc, argv);
}
