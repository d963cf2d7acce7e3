#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace app {

// The file a voice recording titled `title` is kept in: "<title>.m4a" in the documents folder.
// The title is made safe as a file name first (separators and control characters become "_", a
// name of dots alone has them replaced, at most 120 bytes are kept), so the file never lands
// outside the folder. A name already taken gets a number (" 2", " 3"...), so a recording never
// replaces another.
std::filesystem::path recordingFileURL(const std::string& title);

// The recordings in the documents folder: each one's upload has not been confirmed (a confirmed
// one is removed), so none of them is known to be on the server.
std::size_t unsentRecordingCount();

// At sign-out: moves every recording of the documents folder into a private folder of the
// participant `owner`, out of the next participant's reach (the documents folder is what the
// chat's file picker offers). Nothing is deleted.
void holdRecordingsFor(std::optional<std::int64_t> owner);

// When `owner` signs in again: their held recordings return to the documents folder, each under
// a name not taken there.
void returnHeldRecordings(std::int64_t owner);

// The private folder a sign-out sets `owner`'s recordings aside in.
std::filesystem::path heldRecordingsFolder(std::optional<std::int64_t> owner);

}  // namespace app
