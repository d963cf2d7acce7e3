/*
 * Keeps a registry of short sounds and imitates playing them by timing alone. create reads the
 * duration from an AIFF file and gives out an id; play looks the id up, counts the play and posts
 * the completion to the main loop after that duration. The registry is shared by the whole
 * process, and its mutex guards every access.
 */
#include "platform/media/system_sound.h"

#include <cmath>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/run_loop.h"

namespace platform {
namespace {

struct Sound {
  TimeInterval duration = 0;
  bool isUISound = false;
};

struct SoundRegistry {
  std::mutex mutex;
  std::map<SystemSoundID, Sound> sounds;
  SystemSoundID next = 4096;
  bool ringerSilent = false;
  int plays = 0;
};

// Never destroyed: owners of sounds held in other statics (the camera's silent-switch detector)
// dispose of them while the program exits, whatever the order of static destruction.
SoundRegistry& soundRegistry() {
  static auto* shared = new SoundRegistry;
  return *shared;
}

std::uint32_t bigEndian32(const unsigned char* bytes) {
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) | bytes[3];
}

// The 80-bit IEEE extended number AIFF writes its sample rate in.
double extended80(const unsigned char* bytes) {
  // The low 15 bits of the first two bytes are the exponent and the top bit is the sign; the
  // mantissa fills the other eight bytes.
  const int exponent = ((bytes[0] & 0x7F) << 8) | bytes[1];
  std::uint64_t mantissa = 0;
  for (int i = 2; i < 10; ++i) mantissa = (mantissa << 8) | bytes[i];
  if (exponent == 0 && mantissa == 0) return 0;
  // The bias is 16383, and 63 more places the point after the mantissa's top bit. For 44100 the
  // exponent is 16398 and the mantissa 0xAC44 shifted left by 48, so scaling by 2 to the -48 gives
  // 44100.
  const double value = std::ldexp(static_cast<double>(mantissa), exponent - 16383 - 63);
  return (bytes[0] & 0x80) ? -value : value;
}

}  // namespace

// Walks the chunks after the 12-byte header until it finds COMM, and returns frames divided by
// rate: 88200 frames at 44100 last 2 seconds. A file that cannot be opened, has another format or
// lacks a usable COMM gives nothing.
std::optional<TimeInterval> aiffDuration(const std::filesystem::path& file) {
  std::ifstream stream(file, std::ios::binary);
  if (!stream) return std::nullopt;
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  if (bytes.size() < 12 || std::string(bytes.begin(), bytes.begin() + 4) != "FORM") return std::nullopt;
  const std::string form(bytes.begin() + 8, bytes.begin() + 12);
  if (form != "AIFF" && form != "AIFC") return std::nullopt;
  std::size_t offset = 12;
  while (offset + 8 <= bytes.size()) {
    const std::string id(bytes.begin() + static_cast<long>(offset), bytes.begin() + static_cast<long>(offset) + 4);
    const std::size_t size = bigEndian32(&bytes[offset + 4]);
    const std::size_t body = offset + 8;
    if (id == "COMM" && size >= 18 && body + 18 <= bytes.size()) {
      const std::uint32_t frames = bigEndian32(&bytes[body + 2]);
      const double rate = extended80(&bytes[body + 8]);
      // Written as a negation so that NaN is refused along with zero and negative rates.
      if (!(rate > 0)) return std::nullopt;
      return frames / rate;
    }
    // Chunk bodies are padded to an even length: a body of 5 bytes at offset 20 puts the next
    // chunk at 26.
    offset = body + size + (size % 2);
  }
  return std::nullopt;
}

std::optional<SystemSoundID> SystemSounds::create(const std::filesystem::path& file) {
  const auto duration = aiffDuration(file);
  if (!duration) return std::nullopt;
  std::lock_guard lock(soundRegistry().mutex);
  const SystemSoundID id = soundRegistry().next++;
  soundRegistry().sounds[id] = Sound{*duration, false};
  return id;
}

void SystemSounds::dispose(SystemSoundID sound) {
  std::lock_guard lock(soundRegistry().mutex);
  soundRegistry().sounds.erase(sound);
}

void SystemSounds::setUserInterfaceSound(SystemSoundID sound, bool isUISound) {
  std::lock_guard lock(soundRegistry().mutex);
  auto& sounds = soundRegistry().sounds;
  if (auto found = sounds.find(sound); found != sounds.end()) found->second.isUISound = isUISound;
}

// An unknown or muted sound has length 0, so its completion still runs, but without the wait and
// without counting as a play.
void SystemSounds::play(SystemSoundID sound, std::function<void()> completion) {
  TimeInterval length = 0;
  {
    std::lock_guard lock(soundRegistry().mutex);
    auto& shared = soundRegistry();
    if (auto found = shared.sounds.find(sound); found != shared.sounds.end()) {
      // The silent ringer mutes only sounds marked as interface sounds.
      const bool muted = found->second.isUISound && shared.ringerSilent;
      if (!muted) {
        length = found->second.duration;
        ++shared.plays;
      }
    }
  }
  if (!completion) return;
  if (length > 0) {
    RunLoop::main().postAfter(length, std::move(completion));
  } else {
    RunLoop::main().post(std::move(completion));
  }
}

void SystemSounds::setRingerSilent(bool silent) {
  std::lock_guard lock(soundRegistry().mutex);
  soundRegistry().ringerSilent = silent;
}

bool SystemSounds::isRingerSilent() {
  std::lock_guard lock(soundRegistry().mutex);
  return soundRegistry().ringerSilent;
}

int SystemSounds::playCount() {
  std::lock_guard lock(soundRegistry().mutex);
  return soundRegistry().plays;
}

// The next id is left as it is, so ids given out before a reset are not handed to new sounds.
void SystemSounds::reset() {
  std::lock_guard lock(soundRegistry().mutex);
  soundRegistry().sounds.clear();
  soundRegistry().ringerSilent = false;
  soundRegistry().plays = 0;
}

}  // namespace platform
