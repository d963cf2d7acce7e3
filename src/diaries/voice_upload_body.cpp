#include "src/diaries/voice_upload_body.h"

#include <cmath>
#include <cstdint>
#include <string_view>

namespace app {

std::string voiceUploadFileName(platform::Date now) {
  return std::to_string(static_cast<std::int64_t>(std::trunc(now.timeIntervalSince1970() * 1000))) + ".m4a";
}

platform::Data voiceUploadBody(const std::string& title, const std::optional<platform::Data>& file,
                               const std::string& fileName) {
  const std::string boundary = voiceUploadBoundary;
  platform::Data body;
  auto append = [&body](std::string_view text) { body.insert(body.end(), text.begin(), text.end()); };
  append("--" + boundary + "\r\n");
  append("Content-Disposition: form-data; name=\"title\"\r\n\r\n");
  append(title);
  append("\r\n--" + boundary + "\r\n");
  if (!file) return body;
  append("Content-Disposition:form-data; name=\"file\"; filename=\"");
  append(fileName);
  append("\"\r\n");
  append("Content-Type: application/octet-stream\r\n\r\n");
  body.insert(body.end(), file->begin(), file->end());
  append("\r\n--" + boundary + "--\r\n");
  return body;
}

}  // namespace app
