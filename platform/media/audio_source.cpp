/*
 * Produces mono float samples, either by computing a sine wave or by reading a WAV file and
 * resampling it with libswresample. With a file set, samples has readWAV turn the bytes into PCM
 * and resampled convert that to the wanted rate, then lays the result over a buffer of silence of
 * the requested length. A failure in either step comes back as nullopt, which samples turns into
 * one error message.
 */
#include "platform/media/audio_source.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>

namespace platform {
namespace {

// Rates a sound file may have: a lower one would make resampling ask for gigabytes.
constexpr int kLowestRate = 8000;
constexpr int kHighestRate = 384000;

struct PCM {
  int channels = 0;
  int sampleRate = 0;
  std::vector<std::int16_t> interleaved;
};

// Builds the number from the highest byte down: the bytes 40 1F (hex) give 0x1F40, or 8000. The
// caller makes sure that at + width lies within bytes and that width is at most 4.
std::uint32_t readLE(const std::string& bytes, std::size_t at, int width) {
  std::uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// The "fmt " and "data" chunks of a RIFF WAVE file holding 16-bit PCM.
std::optional<PCM> readWAV(const std::filesystem::path& file) {
  std::ifstream stream(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return std::nullopt;
  PCM pcm;
  bool formatRead = false;
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const std::string id = bytes.substr(at, 4);
    const std::size_t size = readLE(bytes, at + 4, 4);
    const std::size_t body = at + 8;
    // The loop condition keeps body within the file, so the subtraction can't wrap; a chunk
    // claiming more bytes than remain rejects the file.
    if (size > bytes.size() - body) return std::nullopt;
    if (id == "fmt " && size >= 16) {
      if (readLE(bytes, body, 2) != 1 || readLE(bytes, body + 14, 2) != 16) return std::nullopt;
      pcm.channels = static_cast<int>(readLE(bytes, body + 2, 2));
      pcm.sampleRate = static_cast<int>(readLE(bytes, body + 4, 4));
      const auto rate = readLE(bytes, body + 4, 4);
      // Compared while still unsigned, so a rate too big for int is refused rather than taken as
      // negative.
      if (rate < kLowestRate || rate > kHighestRate) return std::nullopt;
      pcm.sampleRate = static_cast<int>(rate);
      // A channel count outside 1 to 8 leaves formatRead false, so a data chunk is passed over and
      // frameBytes below is never zero.
      formatRead = pcm.channels > 0 && pcm.channels <= 8;
    } else if (id == "data" && formatRead) {
      // Whole frames only; a chunk shorter than one frame is silence.
      const std::size_t frameBytes = 2 * static_cast<std::size_t>(pcm.channels);
      // A stereo chunk of 10 bytes holds two whole frames of 4 bytes, so 4 samples are kept.
      pcm.interleaved.resize(size / frameBytes * frameBytes / 2);
      if (!pcm.interleaved.empty()) std::memcpy(pcm.interleaved.data(), bytes.data() + body, pcm.interleaved.size() * 2);
      return pcm;
    }
    // Chunks are padded to an even length: one of 3 bytes with its body at 20 is followed by one
    // at 24.
    at = body + size + (size % 2);
  }
  return std::nullopt;
}

// The file's sound as mono float samples at `sampleRate`, from no more than `seconds` of it.
std::optional<std::vector<float>> resampled(const PCM& pcm, int sampleRate, double seconds) {
  const std::size_t available = pcm.interleaved.size() / static_cast<std::size_t>(pcm.channels);
  // A few frames more than asked for, as the resampler holds some back.
  const double wanted = std::ceil(std::max(0.0, seconds) * pcm.sampleRate) + 64;
  // The minimum is taken in doubles, so a very long request is cut to the file's length before the
  // cast. Half a second at 8000 Hz wants 4000 + 64 frames.
  const auto frameCount = static_cast<std::size_t>(std::min(static_cast<double>(available), wanted));
  if (frameCount == 0) return std::vector<float>{};
  AVChannelLayout inLayout;
  AVChannelLayout outLayout;
  av_channel_layout_default(&inLayout, pcm.channels);
  av_channel_layout_default(&outLayout, 1);
  SwrContext* swr = nullptr;
  if (swr_alloc_set_opts2(&swr, &outLayout, AV_SAMPLE_FMT_FLT, sampleRate, &inLayout, AV_SAMPLE_FMT_S16, pcm.sampleRate,
                          0, nullptr) < 0 ||
      swr_init(swr) < 0) {
    swr_free(&swr);
    return std::nullopt;
  }
  const int frames = static_cast<int>(frameCount);
  std::vector<float> out(static_cast<std::size_t>(swr_get_out_samples(swr, frames)) + 64);
  auto* outData = reinterpret_cast<std::uint8_t*>(out.data());
  const auto* inData = reinterpret_cast<const std::uint8_t*>(pcm.interleaved.data());
  int written = swr_convert(swr, &outData, static_cast<int>(out.size()), &inData, frames);
  if (written >= 0) {
    auto* tail = reinterpret_cast<std::uint8_t*>(out.data() + written);
    // A null input drains the samples the resampler still holds; they go after those already
    // written.
    const int flushed = swr_convert(swr, &tail, static_cast<int>(out.size()) - written, nullptr, 0);
    if (flushed > 0) written += flushed;
  }
  swr_free(&swr);
  if (written < 0) return std::nullopt;
  out.resize(static_cast<std::size_t>(written));
  return out;
}

}  // namespace

AudioSource AudioSource::tone(double frequency) {
  AudioSource source;
  source.frequency_ = frequency;
  return source;
}

AudioSource AudioSource::wavFile(std::filesystem::path file) {
  AudioSource source;
  source.wav_ = std::move(file);
  return source;
}

std::optional<std::vector<float>> AudioSource::samples(double seconds, int sampleRate,
                                                       std::optional<MediaError>& error) const {
  error.reset();
  const auto count = static_cast<std::size_t>(std::max(0.0, seconds) * sampleRate);
  std::vector<float> heard(count, 0.0f);
  if (!wav_) {
    for (std::size_t i = 0; i < count; ++i) {
      // The wave peaks at 0.5: 1000 Hz at 8000 samples a second gets there at i = 2.
      heard[i] =
          0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * frequency_ * static_cast<double>(i) / sampleRate));
    }
    return heard;
  }
  auto pcm = readWAV(*wav_);
  auto sound = pcm ? resampled(*pcm, sampleRate, seconds) : std::nullopt;
  if (!sound) {
    error = MediaError{"The file “" + wav_->filename().string() +
                       "” couldn’t be opened because it isn’t in the correct format."};
    return std::nullopt;
  }
  // The sound may be longer than count, because of the extra frames, or shorter, in which case the
  // zeros after it stay as silence.
  std::copy_n(sound->begin(), std::min(count, sound->size()), heard.begin());
  return heard;
}

}  // namespace platform
