// What the recorder's checkpoints cost on the main loop: each encodes the samples new since the
// last one, muxes every packet so far into a whole MPEG-4 file and writes it (a sibling synced and
// renamed over the file). One row is the last checkpoint of a take of N seconds, the other every
// checkpoint of the longest take, 300 s, with its end: the work a whole take costs.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string_view>

#include "platform/foundation/secure_file.h"
#include "platform/media/aac_file.h"
#include "platform/media/audio_recorder.h"
#include "platform/media/audio_source.h"

namespace {

// The voice screen's settings: 16 kHz, medium quality (16 kbit/s).
constexpr int speechRate = 16000;
constexpr int speechBitRate = 16000;
constexpr double longestTake = 300;
constexpr double every = platform::AVAudioRecorder::checkpointInterval;

std::filesystem::path scratchFile() {
  static const auto file = std::filesystem::temp_directory_path() / "velm-recorder-checkpoint-bench.m4a";
  return file;
}

// A checkpoint at `seconds`, as the recorder takes it: the source's samples so far, the new ones
// encoded, the file so far written.
void checkpoint(platform::AACEncoder& encoder, std::size_t& encoded, double seconds) {
  std::optional<platform::MediaError> error;
  const auto samples = platform::AudioSource::tone(440).samples(seconds, speechRate, error);
  if (!samples) return;
  if (samples->size() > encoded) encoder.add(samples->data() + encoded, samples->size() - encoded);
  encoded = samples->size();
  platform::Data bytes;
  if (encoder.file(platform::Date::now(), bytes)) return;
  platform::SecureFile::write(scratchFile(), std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void BM_RecorderLastCheckpoint(benchmark::State& state) {
  const auto seconds = static_cast<double>(state.range(0));
  std::optional<platform::MediaError> error;
  for (auto _ : state) {
    // The checkpoint before stays encoded: only the last one's new seconds are encoded again.
    state.PauseTiming();
    auto again = platform::AACEncoder::make(speechRate, speechBitRate, error);
    std::size_t before = 0;
    checkpoint(*again, before, seconds - every);
    state.ResumeTiming();
    checkpoint(*again, before, seconds);
  }
  std::filesystem::remove(scratchFile());
}
BENCHMARK(BM_RecorderLastCheckpoint)->Arg(10)->Arg(60)->Arg(300)->Unit(benchmark::kMillisecond);

void BM_RecorderCheckpointsOfTheLongestTake(benchmark::State& state) {
  for (auto _ : state) {
    std::optional<platform::MediaError> error;
    const auto encoder = platform::AACEncoder::make(speechRate, speechBitRate, error);
    std::size_t encoded = 0;
    for (double at = every; at <= longestTake; at += every) checkpoint(*encoder, encoded, at);
    platform::Data bytes;
    encoder->finish(platform::Date::now(), bytes);
    benchmark::DoNotOptimize(bytes);
  }
  std::filesystem::remove(scratchFile());
}
BENCHMARK(BM_RecorderCheckpointsOfTheLongestTake)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
