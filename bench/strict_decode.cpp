// Strict decoding of a large task-list reply into the app's own model against a plain parse of
// the same bytes; "ratio_decode_to_parse" is the decode's time over the parse's. Peak
// memory is counted by the global allocation functions below (live bytes requested, not the
// allocator's overhead).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/support/paired_timing.h"
#include "platform/foundation/coding/json_decoder.h"
#include "src/network/records/task_list_data_model.h"

namespace {

// Sum of the sizes requested for blocks not yet released. Both counters are constant-initialised,
// so they are ready for allocations made by static initialisers. Relaxed order is enough for them,
// since no other data is published through them.
std::atomic<std::size_t> liveBytes{0};
std::atomic<std::size_t> peakBytes{0};
// Room in front of each block for its size. A full max_align_t step, rather than
// sizeof(std::size_t), keeps the pointer handed out as aligned as the one malloc returned.
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* allocate(std::size_t size) noexcept {
  auto* block = static_cast<std::byte*>(std::malloc(size + kHeader));
  if (!block) return nullptr;
  *reinterpret_cast<std::size_t*>(block) = size;
  // fetch_add returns the total before this block, so size is added again to get the total with
  // it.
  std::size_t live = liveBytes.fetch_add(size, std::memory_order_relaxed) + size;
  std::size_t peak = peakBytes.load(std::memory_order_relaxed);
  // Raises the peak to live unless another thread has already stored a higher one. A failed
  // exchange reloads peak, so the test runs again on the current value: with live 120 and peak 100
  // it stores 120, but if another thread stores 130 first the loop ends.
  while (live > peak && !peakBytes.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
  }
  return block + kHeader;
}

// Takes only pointers that came from allocate, as it steps back kHeader bytes to find the size and
// the address malloc gave. Null is let through because deleting null is legal.
void release(void* pointer) noexcept {
  if (!pointer) return;
  auto* block = static_cast<std::byte*>(pointer) - kHeader;
  liveBytes.fetch_sub(*reinterpret_cast<std::size_t*>(block), std::memory_order_relaxed);
  std::free(block);
}

void* allocateOrThrow(std::size_t size) {
  if (void* pointer = allocate(size)) return pointer;
  throw std::bad_alloc();
}

}  // namespace

// These replace the program-wide operators, so they must stand outside any namespace. The new and
// delete forms belong together: a block from one of these must come back through release, or the
// header is misread.
void* operator new(std::size_t size) { return allocateOrThrow(size); }
void* operator new[](std::size_t size) { return allocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void operator delete(void* pointer) noexcept { release(pointer); }
void operator delete[](void* pointer) noexcept { release(pointer); }
// The size passed in is ignored, since the header already holds it.
void operator delete(void* pointer, std::size_t) noexcept { release(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { release(pointer); }
void operator delete(void* pointer, const std::nothrow_t&) noexcept { release(pointer); }
void operator delete[](void* pointer, const std::nothrow_t&) noexcept { release(pointer); }

namespace {

// About 1 MB of tasks in the shape of the task-list reply, with the values varied per task.
const platform::Data& reply() {
  // Built once, on the first call; the benchmarks fetch it before their loops, so building it is
  // not timed.
  static const platform::Data bytes = [] {
    const char* names[] = {"Eczema Severity Survey", "Itch Survey", "Photographs", "Voice diary", "POEM"};
    const char* states[] = {"overdue", "current", "upcoming", "completed"};
    nlohmann::ordered_json tasks = nlohmann::ordered_json::array();
    std::size_t size = 0;
    // Stops after the task that brings the running size to a million bytes or more.
    for (int index = 0; size < 1'000'000; ++index) {
      // Runs from 10 to 27 (index 17 gives 27, index 18 gives 10 again), so it has two digits and
      // exists in both months.
      std::string day = std::to_string(10 + index % 18);
      nlohmann::ordered_json task = {
          {"taskId", 100'000 + index},
          {"taskName", names[index % 5]},
          {"startDate", "2024-03-" + day + "T08:00:00.000+0000"},
          {"dueDate", "2024-04-" + day + "T23:59:59.000+0000"},
          {"taskStatus", states[index % 4]},
          {"taskType", index % 3 ? "survey" : "photo"},
          {"graceEndDate", "2024-04-" + day + "T12:30:00.000-0800"},
          {"taskPercentage", index % 101},
          {"seqNumber", index},
          {"quatar", index % 4 + 1},
          {"duration", 7}};
      // The extra byte is for the comma between tasks.
      size += task.dump().size() + 1;
      tasks.push_back(std::move(task));
    }
    nlohmann::ordered_json body = {{"data",
                                    {{"list", std::move(tasks)},
                                     {"totalProgress", 40},
                                     {"currentWeek", 7},
                                     {"medicalHistoryDone", true}}}};
    return platform::dataFromString(body.dump());
  }();
  return bytes;
}

void plainParse(const platform::Data& bytes) {
  auto tree = nlohmann::json::parse(bytes.begin(), bytes.end());
  benchmark::DoNotOptimize(tree);
}

void strictDecode(const platform::Data& bytes) {
  auto decoded = platform::JSONDecoder::decode<app::TaskListDataModel>(bytes);
  // A failed decode throws, so a rejected reply cannot pass for a fast one.
  if (!decoded.ok()) throw std::runtime_error(decoded.error().debugDescription());
  benchmark::DoNotOptimize(decoded);
}

// Returns how far live bytes rose above their level at the start: from 3 MB live to a high of 8 MB
// gives 5 MB. The count is process-wide, so allocations by other threads during the work would be
// included.
template <typename Work>
std::size_t peakBytesOf(Work&& work) {
  std::size_t before = liveBytes.load();
  peakBytes.store(before);
  work();
  return peakBytes.load() - before;
}

void BM_PlainParse(benchmark::State& state) {
  const platform::Data& bytes = reply();
  for (auto _ : state) plainParse(bytes);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_PlainParse)->Unit(benchmark::kMillisecond);

void BM_StrictDecode(benchmark::State& state) {
  const platform::Data& bytes = reply();
  for (auto _ : state) strictDecode(bytes);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_StrictDecode)->Unit(benchmark::kMillisecond);

void BM_StrictDecodeVersusParse(benchmark::State& state) {
  const platform::Data& bytes = reply();
  bench_support::runPaired(
      state, {.ours = "decode", .bare = "parse", .unitsPerSecond = 1e3, .unit = "ms", .threadCpuTime = true},
      [&] { strictDecode(bytes); }, [&] { plainParse(bytes); });
  // Measured in separate runs after the timed pairs. The reply is already live by then, so its own
  // bytes fall in the starting level and not in either peak.
  const std::size_t parsePeak = peakBytesOf([&] { plainParse(bytes); });
  const std::size_t decodePeak = peakBytesOf([&] { strictDecode(bytes); });
  state.counters["reply_MB"] = static_cast<double>(bytes.size()) / 1e6;
  state.counters["parse_peak_MB"] = static_cast<double>(parsePeak) / 1e6;
  state.counters["decode_peak_MB"] = static_cast<double>(decodePeak) / 1e6;
  state.counters["ratio_peak_memory"] = static_cast<double>(decodePeak) / static_cast<double>(parsePeak);
}
BENCHMARK(BM_StrictDecodeVersusParse)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
