// One GET round trip through the app's HTTP client to the loopback test back end, against a bare
// libcurl easy transfer of the same request. Both keep their connection open between round trips:
// the client through its shared multi handle, the bare transfer by reusing one easy handle. The
// two alternate within each iteration so that both see the same machine load; the counter
// "ratio_client_to_bare" is the client's time over the bare transfer's.

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/foundation/run_loop.h"
#include "platform/net/http_client.h"
#include "tests/support/test_back_end.h"

namespace {

using Seconds = std::chrono::duration<double>;

size_t keepBody(char* bytes, size_t size, size_t count, void* body) {
  static_cast<std::string*>(body)->append(bytes, size * count);
  return size * count;
}

// The same options the client sets for a GET.
class BareTransfer {
 public:
  explicit BareTransfer(const std::string& url) : easy_(curl_easy_init()) {
    curl_easy_setopt(easy_, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &keepBody);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, &body_);
  }
  ~BareTransfer() { curl_easy_cleanup(easy_); }

  std::string get() {
    body_.clear();
    if (curl_easy_perform(easy_) != CURLE_OK) throw std::runtime_error("bare transfer failed");
    return body_;
  }

 private:
  CURL* easy_;
  std::string body_;
};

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
  BareTransfer bare(url);
  clientGet(url);  // opens the connections
  bare.get();

  Seconds client{0}, baseline{0};
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(clientGet(url));
    auto middle = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(bare.get());
    auto end = std::chrono::steady_clock::now();
    client += middle - start;
    baseline += end - middle;
  }
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["client_us"] = client.count() * 1e6 / iterations;
  state.counters["bare_us"] = baseline.count() * 1e6 / iterations;
  state.counters["ratio_client_to_bare"] = client.count() / baseline.count();
}
BENCHMARK(BM_GetRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
