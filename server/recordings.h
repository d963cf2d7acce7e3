#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace study_server {

// What FFmpeg reads of a stored recording: an MPEG-4 file, boxes from its first byte to its
// last, with a sound track whose every packet reads to the end. Its length in whole seconds, as
// the sound holds it; none for a file that is no such recording.
// Only the MPEG-4 reader runs and only the file itself is opened, whatever the file names inside.
// Run it in a decoding turn, outside the lock.
std::optional<std::int64_t> playableRecordingSeconds(const std::filesystem::path& file);

}  // namespace study_server
