// One GET round trip through the app's HTTP client to the loopback test back end, against a bare
// libcurl easy transfer of the same request. Both keep their connection open between round trips:
// the client through its shared multi handle, the bare transfer by reusing one easy handle. The
// counter "ratio_client_to_bare" is the client's time over the bare transfer's.

#include <benchmark/benchmark.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "bench/support/bare_transfer.h"
#include "bench/support/paired_timing.h"
#include "platform/foundation/run_loop.h"
#include "platform/net/http_client.h"
#include "tests/support/test_back_end.h"

namespace {

std::string clientGet(const std::string& url) {
  std::optional<platform::HTTPReply> reply;
  platform::HTTPClient::shared().send(platform::URLRequest(url), [&](platform::HTTPReply received) {
    reply = std::move(received);
  });
  platform::RunLoop::main().runUntil([&] { return reply.has_value(); }, 10);
  if (!reply || !reply->data) throw std::runtime_error("client transfer failed");
  return platform::stringFromData(*reply->data);
}

void BM_GetRoundTrip(benchmark::State& state) {
  testing_support::TestBackEnd backEnd;
  // A type the server does not compress, so that its work stays small next to the transfer.
  backEnd.reply("GET", "/ping", testing_support::ScriptedReply(200, "pong").typed("application/octet-stream"));
  const std::string url = backEnd.baseURL() + "ping";
  bench_support::BareTransfer bare(url);
  clientGet(url);  // opens the connections
  bare.get();

  bench_support::runPaired(
      state, {.ours = "client"}, [&] { benchmark::DoNotOptimize(clientGet(url)); },
      [&] { benchmark::DoNotOptimize(bare.get()); });
}
BENCHMARK(BM_GetRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
