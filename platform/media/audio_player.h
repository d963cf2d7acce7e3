#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/media/media_error.h"

namespace platform {

inline constexpr const char* AVFileTypeMPEGLayer3 = "public.mp3";
inline constexpr const char* AVFileTypeAIFF = "public.aiff-audio";

// Plays one sound file. Headless, so nothing is heard: the player checks that the file is of
// the kind its type hint names and writes each playback into a journal tests read.
class AVAudioPlayer {
 public:
  // None, with the error, when the file cannot be read or is not of the hinted kind.
  static std::shared_ptr<AVAudioPlayer> make(const std::filesystem::path& file, const std::string& fileTypeHint,
                                             std::optional<MediaError>& error);

  bool play();
  bool isPlaying() const { return playing_; }
  const std::filesystem::path& url() const { return file_; }

  // The files played since the last reset, in order.
  static std::vector<std::filesystem::path> playedFiles();
  static void resetJournal();

 private:
  explicit AVAudioPlayer(std::filesystem::path file) : file_(std::move(file)) {}
  std::filesystem::path file_;
  bool playing_ = false;
};

}  // namespace platform
