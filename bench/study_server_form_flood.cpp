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
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench/support/study_server_bench.h"

namespace {

using bench_support::BenchServer;
using bench_support::enrolledCaller;
using bench_support::failBenchmark;
using bench_support::memoryMiB;
using Clock = std::chrono::steady_clock;

// How long a flood lasts: 30 s, or the seconds VELM_FLOOD_SECONDS names, to look at a longer one.
std::chrono::seconds floodSeconds() {
  const char* seconds = std::getenv("VELM_FLOOD_SECONDS");
  return std::chrono::seconds(seconds && std::atoi(seconds) > 0 ? std::atoi(seconds) : 30);
}
constexpr auto tick = std::chrono::milliseconds(100);
// How far the server's memory may rise over the flood: each connection holds at most a form's
// first hundred empty parts or a size line's 1 KiB, beside the buffers and stack of its thread.
constexpr double peakBoundMiB = 64;
// Bodies and forms that fill the server's memory for bodies hold up to that, 128 MiB, beside some
// 96 KiB for each of the 1,024 connections: its thread's stack, its buffers and the allocator's
// blocks around them, and the threads of connections ended within the last 10 seconds.
constexpr double floodBoundMiB = 224;

// What a flood's connections send: a chunked body of empty parts, each of a name of its own, or of
// one size line without end (an extension after ";", leading zeros or blanks), or a body of 5 MB
// with its length that may burst as it opens: blanks, a form of parts of a size, each of a name of
// its own, or (mixed) blanks from every other address and such a form from the rest.
enum class Flooded { emptyParts, sizeLineExtension, sizeLineZeros, sizeLineBlanks, burstingBody, sizedParts, mixed };

// A form of parts of `partBytes` each without end, as one stream of bytes: its opening delimiter,
// then each part's head, its content and the delimiter after it. Only an offset into it is kept.
class EndlessForm {
 public:
  explicit EndlessForm(std::size_t partBytes)
      : partBytes_(partBytes), partLength_(headOf(0).size() + partBytes + closing.size()) {}
  // The stream's `length` bytes from `offset`.
  std::string bytesAt(std::size_t offset, std::size_t length) const {
    std::string bytes;
    bytes.reserve(length);
    while (bytes.size() < length) {
      const std::size_t at = offset + bytes.size();
      if (at < opening.size()) {
        bytes.append(opening.substr(at, length - bytes.size()));
        continue;
      }
      const std::size_t part = (at - opening.size()) / partLength_;
      const std::string whole = headOf(part) + std::string(partBytes_, 'x') + std::string(closing);
      bytes.append(std::string_view(whole).substr((at - opening.size()) % partLength_, length - bytes.size()));
    }
    return bytes;
  }

 private:
  static constexpr std::string_view opening = "--b\r\n";
  static constexpr std::string_view closing = "\r\n--b\r\n";
  static std::string headOf(std::size_t part) {
    char head[96];
    std::snprintf(head, sizeof head, "Content-Disposition: form-data; name=\"p%06zu\"\r\n\r\n", part);
    return head;
  }
  const std::size_t partBytes_;
  const std::size_t partLength_;
};

// What a flood sends: `addresses` of `perAddress` connections each, `bytesPerSecond` an address
// shared among its connections, each body `burst` bytes at once as it opens, a form's parts of
// `partBytes`.
struct FloodPlan {
  Flooded flooded;
  int addresses;
  int perAddress;
  std::size_t bytesPerSecond;
  std::size_t burst = 0;
  std::size_t partBytes = 0;
};

// Connections from 127.0.5.1 onwards that each send a body as `plan` says. A connection the
// server ends is opened again at once; a piece the socket took only part of is finished first.
class BodyFlood {
 public:
  BodyFlood(int port, const FloodPlan& plan)
      : port_(port), plan_(plan), form_(plan.partBytes),
        slice_(plan.bytesPerSecond * static_cast<std::size_t>(tick.count()) / 1000 /
               static_cast<std::size_t>(plan.perAddress)) {
    for (int i = 0; i < plan.addresses * plan.perAddress; ++i) connections_.push_back(open(i));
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
    int socket = -1;
    // A body with its length, its bytes made as they go from where it stands: blanks or a form.
    bool withLength = false;
    bool form = false;
    std::size_t offset = 0;
    std::size_t owed = 0;
    long nextPart = 0;
    // Whether a body's or size line's start has gone.
    bool started = false;
    // What of the last chunked piece the socket has not taken yet.
    std::string unsent;
  };

  Connection open(int number) const {
    const int address = number % plan_.addresses;
    Connection connection;
    connection.withLength = plan_.flooded == Flooded::burstingBody || plan_.flooded == Flooded::sizedParts ||
                            plan_.flooded == Flooded::mixed;
    connection.form = plan_.flooded == Flooded::sizedParts || (plan_.flooded == Flooded::mixed && address % 2 == 1);
    connection.socket = bench_support::connectionFrom(port_, (127u << 24) + (5u << 8) + static_cast<unsigned>(1 + address));
    if (connection.socket < 0) return connection;
    const bool form = plan_.flooded == Flooded::emptyParts || connection.form;
    const std::string type = form ? "multipart/form-data; boundary=b" : "application/json";
    const std::string framing = connection.withLength ? "Content-Length: 5000000" : "Transfer-Encoding: chunked";
    const std::string head = "POST /api/qir/authenticate HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: " + type +
                             "\r\n" + framing + "\r\n\r\n";
    ::send(connection.socket, head.data(), head.size(), MSG_NOSIGNAL);
    return connection;
  }

  // A chunked body's next piece, some `slice_` bytes: a chunk of empty parts, or more of one size
  // line, never ended.
  std::string chunkedPieceOf(Connection& connection) const {
    const bool starting = !connection.started;
    connection.started = true;
    switch (plan_.flooded) {
      case Flooded::emptyParts: return chunkOf(connection);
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

  // Sends what the connection owes now, as much as the socket takes; the bytes sent, or -1 once
  // the connection has failed.
  ssize_t sendSome(Connection& connection) {
    if (!connection.withLength) {
      if (connection.unsent.empty()) connection.unsent = chunkedPieceOf(connection);
      const ssize_t went = ::send(connection.socket, connection.unsent.data(), connection.unsent.size(),
                                  MSG_NOSIGNAL | MSG_DONTWAIT);
      if (went > 0) connection.unsent.erase(0, static_cast<std::size_t>(went));
      return went;
    }
    if (connection.owed == 0) connection.owed = connection.started ? slice_ : plan_.burst;
    connection.started = true;
    if (connection.owed == 0) return 0;
    const std::size_t size = std::min(connection.owed, blanks_.size());
    const std::string piece = connection.form ? form_.bytesAt(connection.offset, size) : std::string();
    const ssize_t went =
        ::send(connection.socket, connection.form ? piece.data() : blanks_.data(), size, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (went > 0) {
      connection.owed -= static_cast<std::size_t>(went);
      connection.offset += static_cast<std::size_t>(went);
    }
    return went;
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
          const ssize_t went = sendSome(connection);
          if (went > 0) sent_ += static_cast<std::size_t>(went);
          ended = went < 0 && errno != EAGAIN && errno != EWOULDBLOCK;
        }
        if (ended) {
          // Only a body the server ended counts; a connection that never opened is tried again.
          if (connection.socket >= 0) {
            close(connection.socket);
            ++ended_;
          }
          connection = open(static_cast<int>(i));
        }
      }
    }
  }

  const int port_;
  const FloodPlan plan_;
  const EndlessForm form_;
  const std::size_t slice_;
  // A body's blanks, sent from one shared filler.
  const std::string blanks_ = std::string(std::max(plan_.burst, slice_), ' ');
  std::vector<Connection> connections_;
  std::atomic<long> ended_ = 0;
  std::atomic<std::size_t> sent_ = 0;
  std::mutex mutex_;
  std::condition_variable stopping_;
  bool stopped_ = false;
  std::thread sending_;
};

// The flood `plan` beside the participant's calls. The memory may rise `peakBound` MiB over it.
void callsBesideFlood(benchmark::State& state, const FloodPlan& plan, double peakBound) {
  bench_support::raiseOpenFileLimit();
  const auto floodTime = floodSeconds();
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
      const BodyFlood flood(server.port(), plan);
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
    std::printf("%d addresses of %d: the memory rose %.1f MiB over the flood (from %.1f to %.1f), its bound %.0f MiB\n",
                plan.addresses, plan.perAddress, peak - before, before, peak, peakBound);
    state.counters["peak_MiB"] = peak;
    state.counters["rise_MiB"] = peak - before;
    state.counters["bound_MiB"] = peakBound;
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

// Rows of a benchmark's arguments, as a plan.
int argument(const benchmark::State& state, int at) { return static_cast<int>(state.range(at)); }

void BM_StudyServerCallBesideFormFlood(benchmark::State& state) {
  callsBesideFlood(state, {Flooded::emptyParts, argument(state, 0), argument(state, 1), std::size_t(state.range(2)) * 1000},
                   peakBoundMiB);
}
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
  callsBesideFlood(state, {lines[state.range(3)], argument(state, 0), argument(state, 1), std::size_t(state.range(2)) * 1000},
                   peakBoundMiB);
}
BENCHMARK(BM_StudyServerCallBesideSizeLineFlood)
    ->ArgNames({"addresses", "per_address", "kBps", "line"})
    ->Args({8, 1, 300, 0})
    ->Args({64, 8, 100, 0})
    ->Args({8, 16, 300, 1})
    ->Args({8, 16, 300, 2})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// Bodies of 5 MB that burst `burst_KiB` as they open (0: they trickle from the start), again each
// time the server ends one, then keep coming just above the floor rate (9 KiB a second each,
// 72 kB/s an address of 8): more than the memory for bodies holds, so the server ends bodies all
// the while. The memory may rise by what bodies may hold together and what the connections'
// threads hold beside them.
void BM_StudyServerCallBesideBurstingBodyFlood(benchmark::State& state) {
  callsBesideFlood(state,
                   {Flooded::burstingBody, argument(state, 0), argument(state, 1), std::size_t(state.range(2)) * 1000,
                    std::size_t(state.range(3)) * 1024},
                   floodBoundMiB);
}
BENCHMARK(BM_StudyServerCallBesideBurstingBodyFlood)
    ->ArgNames({"addresses", "per_address", "kBps", "burst_KiB"})
    ->Args({64, 8, 72, 128})
    ->Args({128, 8, 72, 128})
    ->Args({256, 8, 72, 128})
    ->Args({64, 8, 72, 0})
    ->Args({128, 8, 72, 0})
    ->Args({256, 8, 72, 0})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// Forms of 5 MB with their length whose parts of `part_bytes` each have a name of their own (4 KiB,
// and a byte more), bursting `burst_KiB` as they open and then coming at 9 KiB a second a
// connection; `mixed` 1 sends bodies of blanks from every other address, so that forms and bodies
// give way to each other. The last row trickles at 250 bytes a second a connection: what 1,024
// connections hold beside little of bodies.
void BM_StudyServerCallBesideSizedPartFlood(benchmark::State& state) {
  callsBesideFlood(state,
                   {state.range(5) != 0 ? Flooded::mixed : Flooded::sizedParts, argument(state, 0), argument(state, 1),
                    std::size_t(state.range(2)) * 1000, std::size_t(state.range(4)) * 1024, std::size_t(state.range(3))},
                   floodBoundMiB);
}
BENCHMARK(BM_StudyServerCallBesideSizedPartFlood)
    ->ArgNames({"addresses", "per_address", "kBps", "part_bytes", "burst_KiB", "mixed"})
    ->Args({16, 64, 576, 4096, 128, 0})
    ->Args({16, 64, 576, 4097, 128, 0})
    ->Args({64, 8, 72, 4096, 128, 0})
    ->Args({16, 64, 576, 4096, 128, 1})
    ->Args({16, 64, 16, 4096, 0, 0})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) { return bench_support::runBenchmarks(argc, argv); }
