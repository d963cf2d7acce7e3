// What the recorder's checkpoints cost: each writes what is recorded so far whole (the source's
// samples, AAC in MPEG-4, a sibling synced and renamed over the file) on the main loop. The longest
// single checkpoint is that of a take at its 300 s end; the whole take's row is every checkpoint of
// a 300 s take, the work they add to it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string_view>

#include "platform/foundation/secure_file.h"
#include "platform/media/aac_file.h"
#include "platform/media/audio_recorder.h"
#include "platform/media/audio_source.h"

namespace {

constexpr int speechRate = 16000;
constexpr int speechBitRate = 16000;
constexpr double longestTake = 300;

std::filesystem::path scratchFile() {
  static const auto file = std::filesystem::temp_directory_path() / "velm-recorder-checkpoint-bench.m4a";
  return file;
}

void checkpoint(double seconds) {
  std::optional<platform::MediaError> error;
  const auto samples = platform::AudioSource::tone(440).samples(seconds, speechRate, error);
  platform::Data bytes;
  if (!samples || platform::encodeAACFile(*samples, speechRate, speechBitRate, platform::Date::now(), bytes)) return;
  platform::SecureFile::write(scratchFile(), std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void BM_RecorderCheckpoint(benchmark::State& state) {
  const auto seconds = static_cast<double>(state.range(0));
  for (auto _ : state) checkpoint(seconds);
  state.SetLabel(std::to_string(state.range(0)) + " s recorded");
}
BENCHMARK(BM_RecorderCheckpoint)->Arg(5)->Arg(60)->Arg(300)->Unit(benchmark::kMillisecond);

void BM_RecorderCheckpointsOfTheLongestTake(benchmark::State& state) {
  for (auto _ : state) {
    for (double at = platform::AVAudioRecorder::checkpointInterval; at <= longestTake;
         at += platform::AVAudioRecorder::checkpointInterval) {
      checkpoint(at);
    }
  }
  std::filesystem::remove(scratchFile());
}
BENCHMARK(BM_RecorderCheckpointsOfTheLongestTake)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
