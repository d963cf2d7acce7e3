#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/coding/codable.h"

namespace app {

// One voice diary entry.
struct MyDiaryModel {
  std::optional<std::string> fileName;
  // The address the recording is streamed from.
  std::optional<std::string> filePath;
  std::optional<std::int64_t> id;
  std::optional<std::string> userName;
  // Seconds.
  std::optional<std::int64_t> duration;
  // As the back end writes it, "yyyy-MM-dd HH:mm:ss.SSS".
  std::optional<std::string> date;
  std::optional<std::string> title;
};
VELM_CODABLE(MyDiaryModel, (fileName, "fileName"), (filePath, "filePath"), (id, "id"), (userName, "userName"),
             (duration, "duration"), (date, "date"), (title, "title"));

// The reply of GetVoiceNotesList and GetFlareVoiceNotesList.
struct MyDiaryDataModel {
  std::vector<MyDiaryModel> data;
};
VELM_CODABLE(MyDiaryDataModel, (data, "data"));

}  // namespace app
