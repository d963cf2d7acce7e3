#pragma once

#include <optional>
#include <string>

#include "platform/foundation/data.h"

namespace app {

// The voice upload's multipart boundary, unless the title or the file holds it.
inline constexpr const char* voiceUploadBoundary = "14737809831466499882746641449";

struct VoiceUpload {
  std::string boundary;
  platform::Data body;
};

// The calls a voice note goes to: the voice diary's, and the flare task's.
inline constexpr const char* voiceDiaryUploadPath = "userVoiceDiary/qirUploadUserVoice";
inline constexpr const char* flareVoiceUploadPath = "flareTask/uploadUserFlareVoice";

// The file name the recording is uploaded under: its own name (`recordingName`), then ".m4a".
// Never the moment it is sent, so the same recording sent again is the same bytes.
std::string voiceUploadFileName(const platform::Data& recording);

// The upload's body, byte for byte as the back end reads it: the title part (no content type),
// then, when there is a file, the file part, whose disposition line has no blank after its
// colon, and the closing boundary. Without a file the body ends after the second boundary line.
// Its boundary is the fixed one, or a random one when the title or the file holds the fixed one,
// so a title can never forge a part.
VoiceUpload voiceUpload(const std::string& title, const std::optional<platform::Data>& file,
                        const std::string& fileName);

}  // namespace app
