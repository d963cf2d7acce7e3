/*
 * Opens a sound file far enough to check its first four bytes against the type hint, and records
 * playbacks instead of sounding them. `make` hands out a player only after that check; `play` then
 * appends the player's path to one journal shared by the whole process and guarded by its mutex,
 * which `playedFiles` copies and `resetJournal` empties.
 */
#include "platform/media/audio_player.h"

#include <array>
#include <fstream>
#include <mutex>

namespace platform {
namespace {

struct PlayedFilesJournal {
  std::mutex mutex;
  std::vector<std::filesystem::path> played;
};

PlayedFilesJournal& playedFilesJournal() {
  static PlayedFilesJournal shared;
  return shared;
}

// An ID3 tag or an MPEG audio frame header (eleven set sync bits, layer III).
bool looksLikeMP3(const std::array<unsigned char, 4>& head) {
  if (head[0] == 'I' && head[1] == 'D' && head[2] == '3') return true;
  // For FF FB, the top three bits of FB complete the sync and its layer bits are 01, layer III; FF
  // F1 has layer bits 00 and is refused.
  return head[0] == 0xFF && (head[1] & 0xE0) == 0xE0 && ((head[1] >> 1) & 0x3) == 0x1;
}

bool looksLikeAIFF(const std::array<unsigned char, 4>& head) {
  return head[0] == 'F' && head[1] == 'O' && head[2] == 'R' && head[3] == 'M';
}

}  // namespace

std::shared_ptr<AVAudioPlayer> AVAudioPlayer::make(const std::filesystem::path& file, const std::string& fileTypeHint,
                                                   std::optional<MediaError>& error) {
  error.reset();
  std::ifstream stream(file, std::ios::binary);
  std::array<unsigned char, 4> head{};
  // A file shorter than four bytes fails the read, so it is reported like one that cannot be
  // opened.
  if (!stream || !stream.read(reinterpret_cast<char*>(head.data()), head.size())) {
    error = MediaError{"The operation couldn’t be completed. (OSStatus error 2003334207.)"};
    return nullptr;
  }
  // A hint that is neither of the two known types, an empty one included, accepts either kind.
  const bool matches = fileTypeHint == AVFileTypeMPEGLayer3 ? looksLikeMP3(head)
                       : fileTypeHint == AVFileTypeAIFF     ? looksLikeAIFF(head)
                                                            : looksLikeMP3(head) || looksLikeAIFF(head);
  if (!matches) {
    error = MediaError{"The operation couldn’t be completed. (OSStatus error 1954115647.)"};
    return nullptr;
  }
  return std::shared_ptr<AVAudioPlayer>(new AVAudioPlayer(file));
}

bool AVAudioPlayer::play() {
  playing_ = true;
  std::lock_guard lock(playedFilesJournal().mutex);
  // Appended on each call, so a file played twice is listed twice.
  playedFilesJournal().played.push_back(file_);
  return true;
}

std::vector<std::filesystem::path> AVAudioPlayer::playedFiles() {
  std::lock_guard lock(playedFilesJournal().mutex);
  return playedFilesJournal().played;
}

void AVAudioPlayer::resetJournal() {
  std::lock_guard lock(playedFilesJournal().mutex);
  playedFilesJournal().played.clear();
}

}  // namespace platform
