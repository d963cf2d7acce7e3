#pragma once

#include <filesystem>
#include <string>

namespace app {

// The file a voice recording titled `title` is kept in: "<title>.m4a" in the documents folder.
// The title is made safe as a file name first (separators and control characters become "_", a
// name of dots alone has them replaced, at most 120 bytes are kept), so the file never lands
// outside the folder. A name already taken gets a number (" 2", " 3"...), so a recording never
// replaces another.
std::filesystem::path recordingFileURL(const std::string& title);

// Deletes every recording kept in the documents folder.
void removeRecordingFiles();

}  // namespace app
