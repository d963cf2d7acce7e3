#include "src/diaries/voice_upload_body.h"

#include <string_view>
#include <utility>
#include <vector>

#include "platform/net/multipart_form_data.h"
#include "src/diaries/recording_file.h"

namespace app {

std::string voiceUploadFileName(const platform::Data& recording) { return recordingName(recording) + ".m4a"; }

VoiceUpload voiceUpload(const std::string& title, const std::optional<platform::Data>& file,
                        const std::string& fileName) {
  std::vector<std::string_view> contents = {title};
  if (file) contents.emplace_back(reinterpret_cast<const char*>(file->data()), file->size());
  bool fixedOffered = false;
  const std::string boundary = platform::MultipartFormData::boundaryAvoiding(contents, [&fixedOffered] {
    if (std::exchange(fixedOffered, true)) return platform::MultipartFormData().boundary();
    return std::string(voiceUploadBoundary);
  });
  VoiceUpload upload{boundary, {}};
  platform::Data& body = upload.body;
  auto append = [&body](std::string_view text) { body.insert(body.end(), text.begin(), text.end()); };
  append("--" + boundary + "\r\n");
  append("Content-Disposition: form-data; name=\"title\"\r\n\r\n");
  append(title);
  append("\r\n--" + boundary + "\r\n");
  if (!file) return upload;
  append("Content-Disposition:form-data; name=\"file\"; filename=\"");
  append(fileName);
  append("\"\r\n");
  append("Content-Type: application/octet-stream\r\n\r\n");
  body.insert(body.end(), file->begin(), file->end());
  append("\r\n--" + boundary + "--\r\n");
  return upload;
}

}  // namespace app
