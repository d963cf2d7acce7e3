#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/data.h"
#include "platform/foundation/date.h"
#include "platform/media/media_error.h"

namespace platform {

// Writes mono samples as AAC in an MPEG-4 audio file (".m4a"), replacing the file whole (a
// temporary sibling, synced, then renamed; readable by its owner only); the error when the file
// cannot be written or the encoder refuses the settings. `created`, when given, is the file's
// creation time, as the phone's recorder writes the moment a recording began: two takes of the same
// sound and length are then two files.
std::optional<MediaError> writeAACFile(const std::filesystem::path& file, const std::vector<float>& samples,
                                       int sampleRate, int bitRate, std::optional<Date> created = std::nullopt);

// An AAC encoder fed as a recording goes: `add` encodes the whole frames it is given, `file` makes
// the MPEG-4 file of what is encoded so far (the samples still in the encoder left out), and
// `finish` encodes the rest and makes the whole file. A file so far costs its muxing alone.
class AACEncoder {
 public:
  // None, with the error, when the encoder refuses the settings.
  static std::unique_ptr<AACEncoder> make(int sampleRate, int bitRate, std::optional<MediaError>& error);
  ~AACEncoder();

  std::optional<MediaError> add(const float* samples, std::size_t count);
  // Whether nothing is encoded yet: a file now would hold no sound.
  bool empty() const;
  std::optional<MediaError> file(std::optional<Date> created, Data& bytes) const;
  // The last call: the file of every sample added.
  std::optional<MediaError> finish(std::optional<Date> created, Data& bytes);

 private:
  AACEncoder();
  struct State;
  std::unique_ptr<State> state_;
};

// The same file's bytes, in `bytes`, for a writer that puts them in place itself.
std::optional<MediaError> encodeAACFile(const std::vector<float>& samples, int sampleRate, int bitRate,
                                        std::optional<Date> created, Data& bytes);

// What a player learns from an audio file's bytes: its length in seconds; none when the bytes
// are not a sound FFmpeg can read.
std::optional<double> audioDuration(const Data& bytes);

}  // namespace platform
