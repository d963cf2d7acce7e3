// The whole road of the task list: the request built from the catalogue and sent through the
// router, the loopback transfer from the test back end, and the decode of a 500-task reply by
// the decoding operation, against a bare libcurl GET of the same URL plus a plain parse of the
// same bytes. The counter "ratio_road_to_bare" is the road's time over the bare one's.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>

#include "bench/support/bare_transfer.h"
#include "bench/support/paired_timing.h"
#include "platform/foundation/app_folders.h"
#include "platform/foundation/run_loop.h"
#include "platform/security/keychain.h"
#include "src/base/app_config.h"
#include "src/base/session_store.h"
#include "src/network/records/task_list_data_model.h"
#include "src/network/data_view_model.h"
#include "src/network/router.h"
#include "tests/support/reply_fixture.h"
#include "tests/support/test_back_end.h"

namespace {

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
  bench_support::BareTransfer bare(backEnd.baseURL() + "api/qir/patient/task-list",
                                   {"Content-Type: application/json", "Authorization: Bearer bench-token"});
  roadGet();  // opens the connections
  bare.get();

  // The baseline parses what it received, as the road decodes it.
  bench_support::runPaired(
      state, {.ours = "road"}, [] { benchmark::DoNotOptimize(roadGet()); },
      [&] { benchmark::DoNotOptimize(nlohmann::json::parse(bare.get())); });

  std::error_code ignored;
  std::filesystem::remove_all(dataFolder, ignored);
}
BENCHMARK(BM_GetTaskListRoad)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
