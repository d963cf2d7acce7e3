#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/coding/codable.h"

namespace app {

// One photo-diary entry.
struct PhotoDiaryModel {
  std::optional<std::string> date;
  std::optional<std::string> filename;
  // The image path the row fetches the picture with.
  std::optional<std::string> filePath;
  std::optional<std::string> description;
  std::int64_t id = 0;
  std::string title;
  std::string userName;
};
VELM_CODABLE(PhotoDiaryModel, (date, "date"), (filename, "filename"), (filePath, "filePath"),
             (description, "description"), (id, "id"), (title, "title"), (userName, "userName"));

// The reply of GetPhotoDiary.
struct PhotoDiaryDataModel {
  std::vector<PhotoDiaryModel> data;
};
VELM_CODABLE(PhotoDiaryDataModel, (data, "data"));

}  // namespace app
