// The whole road of the task list: the request built from the catalogue and sent through the
// router, the loopback transfer from the test back end, and the decode of a 500-task reply by
// the decoding operation, against a bare libcurl GET of the same URL plus a plain parse of the
// same bytes. The two alternate within each iteration so that both see the same machine load;
// the counter "ratio_road_to_bare" is the road's time over the bare one's.

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>

#include "platform/foundation/app_folders.h"
#include "platform/foundation/run_loop.h"
#include "platform/security/keychain.h"
#include "src/app/app_config.h"
#include "src/app/session_store.h"
#include "src/home/task_list_data_model.h"
#include "src/network/data_view_model.h"
#include "src/network/router.h"
#include "tests/support/reply_fixture.h"
#include "tests/support/test_back_end.h"

namespace {

using Seconds = std::chrono::duration<double>;

constexpr int taskCount = 500;

// The fixture's tasks repeated to 500, each with its own id.
std::string largeTaskList() {
  auto reply = nlohmann::json::parse(testing_support::replyFixture("GetTaskList"));
  const auto tasks = reply["data"]["list"];
  auto& list = reply["data"]["list"];
  list = nlohmann::json::array();
  for (int index = 0; index < taskCount; ++index) {
    auto task = tasks[index % tasks.size()];
    task["taskId"] = 70000 + index;
    task["seqNumber"] = index / 4 + 1;
    list.push_back(std::move(task));
  }
  return reply.dump();
}

size_t keepBody(char* bytes, size_t size, size_t count, void* body) {
  static_cast<std::string*>(body)->append(bytes, size * count);
  return size * count;
}

// The options the HTTP client sets for a GET, with the router's two headers.
class BareTransfer {
 public:
  explicit BareTransfer(const std::string& url) : easy_(curl_easy_init()) {
    headers_ = curl_slist_append(headers_, "Content-Type: application/json");
    headers_ = curl_slist_append(headers_, "Authorization: Bearer bench-token");
    curl_easy_setopt(easy_, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &keepBody);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, &body_);
  }
  ~BareTransfer() {
    curl_easy_cleanup(easy_);
    curl_slist_free_all(headers_);
  }

  nlohmann::json getAndParse() {
    body_.clear();
    if (curl_easy_perform(easy_) != CURLE_OK) throw std::runtime_error("bare transfer failed");
    return nlohmann::json::parse(body_);
  }

 private:
  CURL* easy_;
  curl_slist* headers_ = nullptr;
  std::string body_;
};

app::TaskListDataModel roadGet() {
  std::optional<app::TaskListDataModel> tasks;
  bool done = false;
  app::Router().requestData(app::WebApiType::GetTaskList(),
                            [&](app::ReplyBody body, app::ReplyResponse response, app::ReplyFailure failure) {
                              app::DataViewModel::decodeTaskList(
                                  body, response, failure,
                                  [&](std::optional<app::TaskListDataModel> model, auto, auto) {
                                    tasks = std::move(model);
                                    done = true;
                                  });
                            });
  platform::RunLoop::main().runUntil([&] { return done; }, 10);
  if (!tasks || tasks->data.list.size() != taskCount) throw std::runtime_error("task list road failed");
  return std::move(*tasks);
}

void BM_GetTaskListRoad(benchmark::State& state) {
  // The keychain and preferences live in a folder of their own.
  std::random_device random;
  const auto dataFolder = std::filesystem::temp_directory_path() / ("velm-bench-" + std::to_string(random()));
  std::filesystem::create_directories(dataFolder);
  platform::AppFolders::setDataRoot(dataFolder);
  platform::Keychain::resetStandard();
  app::SessionStore::setAccessToken("bench-token");

  testing_support::TestBackEnd backEnd;
  // A type the server does not compress: its compression would dwarf both sides alike.
  backEnd.reply("GET", "/api/qir/patient/task-list",
                testing_support::ScriptedReply(200, largeTaskList()).typed("application/octet-stream"));
  app::AppConfig::shared().apiBaseURL = backEnd.baseURL() + "api/";
  BareTransfer bare(backEnd.baseURL() + "api/qir/patient/task-list");
  roadGet();  // opens the connections
  bare.getAndParse();

  Seconds road{0}, baseline{0};
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(roadGet());
    auto middle = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(bare.getAndParse());
    auto end = std::chrono::steady_clock::now();
    road += middle - start;
    baseline += end - middle;
  }
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["road_us"] = road.count() * 1e6 / iterations;
  state.counters["bare_us"] = baseline.count() * 1e6 / iterations;
  state.counters["ratio_road_to_bare"] = road.count() / baseline.count();

  std::error_code ignored;
  std::filesystem::remove_all(dataFolder, ignored);
}
BENCHMARK(BM_GetTaskListRoad)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
