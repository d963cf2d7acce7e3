#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/coding/codable.h"

namespace app {

// One text note of the diary.
struct NotesDataModel {
  // As the back end writes it, "yyyy-MM-dd HH:mm:ss.SSS".
  std::optional<std::string> date;
  std::optional<std::string> text;
  std::int64_t id = 0;
  std::optional<std::string> title;
  std::optional<std::string> userName;
};
VELM_CODABLE(NotesDataModel, (date, "date"), (text, "text"), (id, "id"), (title, "title"),
             (userName, "userName"));

// The reply of GetTextNote.
struct MyNotesDataModel {
  std::optional<std::vector<NotesDataModel>> data;
};
VELM_CODABLE(MyNotesDataModel, (data, "data"));

}  // namespace app
