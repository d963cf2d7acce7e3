// velm-study-server beside a flood of bodies that never end: connections from many
// loopback addresses, each sending, at a steady rate, a form of empty parts, every part of a name
// of its own, or one chunk size line without end (an extension after ";", leading zeros, or
// blanks), or a body of 5 MB with its length that bursts as it opens, and opening a new one at once
// whenever the server ends it. Beside it an enrolled
// participant calls as the app does, four times a second: the task list, and the profile edit, an
// honest multipart form. Counters: the participant's calls and their slowest, the bodies the
// server ended and the bytes the flood sent, and the server's memory (the process's VmRSS) before
// the flood, at its peak, just after it and ten seconds after.
//
// Every honest call is checked: one refused or unanswered fails the benchmark, which then gives
// no figures, and the program ends non-zero; so does a peak of memory past its bound.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/study_server_bench.h"

namespace {

using bench_support::BenchServer;
using bench_support::enrolledCaller;
using bench_support::failBenchmark;
using bench_support::memoryMiB;
using Clock = std::chrono::steady_clock;

constexpr auto floodTime = std::chrono::seconds(30);
constexpr auto tick = std::chrono::milliseconds(100);
// How far the server's memory may rise over the flood: each connection holds at most a form's
// first hundred empty parts or a size line's 1 KiB, beside the buffers and stack of its thread.
constexpr double peakBoundMiB = 64;
// Bodies that burst as they open hold up to the server's memory for bodies, 128 MiB, beside each
// connection's buffers and its thread's stack.
constexpr double burstBoundMiB = 192;

// What a flood's connections send in their chunked bodies, or, bursting, in a body of 5 MB with
// its length.
enum class Flooded { emptyParts, sizeLineExtension, sizeLineZeros, sizeLineBlanks, burstingBody };

// Connections that each send a chunked body of `flooded`, at `bytesPerSecond` an address shared
// among its connections, from 127.0.5.1 onwards. A connection the server ends is opened again at
// once; a piece the socket took only part of is finished first.
class BodyFlood {
 public:
  BodyFlood(int port, Flooded flooded, int addresses, int perAddress, std::size_t bytesPerSecond, std::size_t burst = 0)
      : port_(port), flooded_(flooded), addresses_(addresses), burst_(burst),
        slice_(bytesPerSecond * static_cast<std::size_t>(tick.count()) / 1000 / static_cast<std::size_t>(perAddress)) {
    for (int i = 0; i < addresses * perAddress; ++i) connections_.emplace_back(open(i));
    sending_ = std::thread([this] { send(); });
  }
  ~BodyFlood() {
    {
      std::lock_guard guard(mutex_);
      stopped_ = true;
    }
    stopping_.notify_all();
    sending_.join();
    for (const Connection& connection : connections_) {
      if (connection.socket >= 0) close(connection.socket);
    }
  }
  // Bodies the server ended, and the bytes sent in all.
  long ended() const { return ended_; }
  double megabytesSent() const { return static_cast<double>(sent_) / 1e6; }

 private:
  struct Connection {
    explicit Connection(int socket) : socket(socket) {}
    int socket;
    long nextPart = 0;
    // Whether a size line's start has gone: the rest of it is its filler.
    bool lineStarted = false;
    // What of the last piece the socket has not taken yet; a bursting body's blanks are counted
    // only, sent from one shared filler, so that the flood's own memory stays small beside the
    // server's in this process.
    std::string unsent;
    std::size_t blanksUnsent = 0;
  };

  int open(int number) const {
    const int socket =
        bench_support::connectionFrom(port_, (127u << 24) + (5u << 8) + static_cast<unsigned>(1 + number % addresses_));
    if (socket < 0) return -1;
    const std::string type = flooded_ == Flooded::emptyParts ? "multipart/form-data; boundary=b" : "application/json";
    const std::string framing = flooded_ == Flooded::burstingBody ? "Content-Length: 5000000" : "Transfer-Encoding: chunked";
    const std::string head = "POST /api/qir/authenticate HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: " + type +
                             "\r\n" + framing + "\r\n\r\n";
    ::send(socket, head.data(), head.size(), MSG_NOSIGNAL);
    return socket;
  }

  // A connection's next piece, some `slice_` bytes.
  std::string pieceOf(Connection& connection) const {
    if (flooded_ == Flooded::emptyParts) return chunkOf(connection);
    // One size line, never ended, or one body: its start, then its filler.
    const bool starting = !connection.lineStarted;
    connection.lineStarted = true;
    if (flooded_ == Flooded::burstingBody) {
      connection.blanksUnsent = starting ? burst_ : slice_;
      return "";
    }
    switch (flooded_) {
      case Flooded::sizeLineZeros: return std::string(slice_, '0');
      case Flooded::sizeLineBlanks: return (starting ? "1" : "") + std::string(slice_, ' ');
      default: return (starting ? "1;" : "") + std::string(slice_, 'a');
    }
  }

  // The next chunk of empty parts of a connection, some `slice_` bytes.
  std::string chunkOf(Connection& connection) const {
    std::string parts;
    while (parts.size() < slice_) {
      parts += "--b\r\nContent-Disposition: form-data; name=\"p" + std::to_string(connection.nextPart++) + "\"\r\n\r\n\r\n";
    }
    char size[20];
    std::snprintf(size, sizeof size, "%zx\r\n", parts.size());
    return size + parts + "\r\n";
  }

  void send() {
    std::unique_lock lock(mutex_);
    while (!stopping_.wait_for(lock, tick, [this] { return stopped_; })) {
      for (std::size_t i = 0; i < connections_.size(); ++i) {
        Connection& connection = connections_[i];
        pollfd watched{connection.socket, POLLIN, 0};
        // The server answers only to end a body.
        bool ended = connection.socket < 0 || poll(&watched, 1, 0) == 1;
        if (!ended) {
          if (connection.unsent.empty() && connection.blanksUnsent == 0) connection.unsent = pieceOf(connection);
          const bool blanks = connection.blanksUnsent > 0;
          const ssize_t went =
              blanks ? ::send(connection.socket, blanks_.data(), std::min(connection.blanksUnsent, blanks_.size()),
                              MSG_NOSIGNAL | MSG_DONTWAIT)
                     : ::send(connection.socket, connection.unsent.data(), connection.unsent.size(),
                              MSG_NOSIGNAL | MSG_DONTWAIT);
          if (went > 0) {
            sent_ += static_cast<std::size_t>(went);
            if (blanks) {
              connection.blanksUnsent -= static_cast<std::size_t>(went);
            } else {
              connection.unsent.erase(0, static_cast<std::size_t>(went));
            }
          }
          ended = went < 0 && errno != EAGAIN && errno != EWOULDBLOCK;
        }
        if (ended) {
          // Only a body the server ended counts; a connection that never opened is tried again.
          if (connection.socket >= 0) {
            close(connection.socket);
            ++ended_;
          }
          connection = Connection(open(static_cast<int>(i)));
        }
      }
    }
  }

  const int port_;
  const Flooded flooded_;
  const int addresses_;
  const std::size_t burst_;
  const std::size_t slice_;
  const std::string blanks_ = std::string(std::max(burst_, slice_), ' ');
  std::vector<Connection> connections_;
  std::atomic<long> ended_ = 0;
  std::atomic<std::size_t> sent_ = 0;
  std::mutex mutex_;
  std::condition_variable stopping_;
  bool stopped_ = false;
  std::thread sending_;
};

// `addresses` of `per_address` connections each, each address sending `kBps` of `flooded`, each
// body `burst` bytes at once as it opens. The memory may rise `peakBound` MiB over the flood.
void callsBesideFlood(benchmark::State& state, Flooded flooded, std::size_t burst = 0, double peakBound = peakBoundMiB) {
  bench_support::raiseOpenFileLimit();
  const int addresses = static_cast<int>(state.range(0));
  const int perAddress = static_cast<int>(state.range(1));
  const auto bytesPerSecond = static_cast<std::size_t>(state.range(2)) * 1000;
  for (auto _ : state) {
    const BenchServer server("velm-body-flood-");
    httplib::Client client("127.0.0.1", server.port());
    client.set_read_timeout(std::chrono::seconds(5));
    client.set_write_timeout(std::chrono::seconds(5));
    client.set_connection_timeout(std::chrono::seconds(5));
    const auto bearer = enrolledCaller(state, client);
    if (!bearer) break;
    const httplib::MultipartFormDataItems profile{
        {"firstName", "Dana", "", ""}, {"lastName", "Demo", "", ""}, {"file", "", "", "image/jpeg"}};
    const double before = memoryMiB("VmRSS:");
    bench_support::resetPeakMemory();
    int calls = 0, failures = 0;
    double slowest = 0;
    std::string firstFailure;
    long ended = 0;
    double floodMegabytes = 0;
    {
      const BodyFlood flood(server.port(), flooded, addresses, perAddress, bytesPerSecond, burst);
      for (const auto until = Clock::now() + floodTime; Clock::now() < until; ++calls) {
        const auto started = Clock::now();
        const auto reply = calls % 2 == 0 ? client.Get("/api/qir/patient/task-list", *bearer)
                                          : client.Post("/api/users/editPatient/1", *bearer, profile);
        slowest = std::max(slowest, std::chrono::duration<double, std::milli>(Clock::now() - started).count());
        if ((!reply || reply->status != 200) && failures++ == 0) firstFailure = bench_support::outcomeOf(reply);
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
      }
      ended = flood.ended();
      floodMegabytes = flood.megabytesSent();
    }
    const double peak = memoryMiB("VmHWM:");
    state.counters["peak_MiB"] = peak;
    state.counters["after_MiB"] = memoryMiB("VmRSS:");
    if (failures > 0) {
      failBenchmark(state, std::to_string(failures) + " of " + std::to_string(calls) +
                               " honest calls beside the flood failed, the first " + firstFailure);
      break;
    }
    if (peak > before + peakBound) {
      failBenchmark(state, "the flood took the memory from " + std::to_string(before) + " MiB to " + std::to_string(peak) +
                               " MiB, past its bound of " + std::to_string(peakBound) + " MiB more");
      break;
    }
    std::this_thread::sleep_for(std::chrono::seconds(10));
    state.counters["after_10s_MiB"] = memoryMiB("VmRSS:");
    state.counters["before_MiB"] = before;
    state.counters["calls"] = calls;
    state.counters["failures"] = failures;
    state.counters["slowest_ms"] = slowest;
    state.counters["bodies_ended"] = static_cast<double>(ended);
    state.counters["flood_MB"] = floodMegabytes;
  }
}

void BM_StudyServerCallBesideFormFlood(benchmark::State& state) { callsBesideFlood(state, Flooded::emptyParts); }
// Eight addresses of one connection at 300 kB/s each; the same spread over 16 connections each;
// 64 addresses of 8 at 100 kB/s.
BENCHMARK(BM_StudyServerCallBesideFormFlood)
    ->ArgNames({"addresses", "per_address", "kBps"})
    ->Args({8, 1, 300})
    ->Args({8, 16, 300})
    ->Args({64, 8, 100})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// A size line without end: an extension after ";" (the last argument 0), leading zeros (1) or
// blanks after the size (2).
void BM_StudyServerCallBesideSizeLineFlood(benchmark::State& state) {
  constexpr Flooded lines[] = {Flooded::sizeLineExtension, Flooded::sizeLineZeros, Flooded::sizeLineBlanks};
  callsBesideFlood(state, lines[state.range(3)]);
}
BENCHMARK(BM_StudyServerCallBesideSizeLineFlood)
    ->ArgNames({"addresses", "per_address", "kBps", "line"})
    ->Args({8, 1, 300, 0})
    ->Args({64, 8, 100, 0})
    ->Args({8, 16, 300, 1})
    ->Args({8, 16, 300, 2})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// Bodies of 5 MB that burst `burst_KiB` as they open, again each time the server ends one, then
// keep coming just above the floor rate (9 KiB a second each, 72 kB/s an address of 8): more than
// the memory for bodies holds, so the server ends bodies all the while. The memory may rise by
// what bodies may hold together and what the connections' threads hold beside them.
void BM_StudyServerCallBesideBurstingBodyFlood(benchmark::State& state) {
  callsBesideFlood(state, Flooded::burstingBody, static_cast<std::size_t>(state.range(3)) * 1024, burstBoundMiB);
}
BENCHMARK(BM_StudyServerCallBesideBurstingBodyFlood)
    ->ArgNames({"addresses", "per_address", "kBps", "burst_KiB"})
    ->Args({64, 8, 72, 128})
    ->Args({128, 8, 72, 128})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) { return bench_support::runBenchmarks(argc, argv); }
