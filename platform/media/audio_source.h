#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "platform/media/media_error.h"

namespace platform {

// What the stand-in's microphone hears: a steady tone, or the sound of a WAV file (16-bit PCM)
// followed by silence, for demonstrations.
class AudioSource {
 public:
  static AudioSource tone(double frequency);
  static AudioSource wavFile(std::filesystem::path file);

  // `seconds` of mono samples in [-1, 1] at `sampleRate`; none, with the reason, when the WAV
  // file cannot be read.
  std::optional<std::vector<float>> samples(double seconds, int sampleRate, std::optional<MediaError>& error) const;

 private:
  AudioSource() = default;
  double frequency_ = 440;
  std::optional<std::filesystem::path> wav_;
};

}  // namespace platform
