#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

#include "platform/foundation/date.h"

namespace platform {

using SystemSoundID = std::uint32_t;

// Short sounds played by the system. A sound file is an uncompressed AIFF; playing it ends
// after its length on the main loop's clock, except that a user-interface sound is not played
// while the ringer is switched to silent, and then ends at once. Tests set the ringer switch.
class SystemSounds {
 public:
  // Reads the file's length; none when it is missing or not an AIFF file.
  static std::optional<SystemSoundID> create(const std::filesystem::path& file);
  static void dispose(SystemSoundID sound);
  static void setUserInterfaceSound(SystemSoundID sound, bool isUISound);
  // The completion runs on the main loop when the playback ends; an unknown sound completes at
  // once.
  static void play(SystemSoundID sound, std::function<void()> completion);

  static void setRingerSilent(bool silent);
  static bool isRingerSilent();
  // How many sounds were played.
  static int playCount();
  // Every sound disposed of, the ringer on.
  static void reset();
};

// The length in seconds of an AIFF file's sound: frames over sample rate from its COMM chunk;
// none when the bytes are not an AIFF file with such a chunk.
std::optional<TimeInterval> aiffDuration(const std::filesystem::path& file);

}  // namespace platform
