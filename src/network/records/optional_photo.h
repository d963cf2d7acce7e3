/*
 * Describes one stored photograph record, which can name several files. The photograph reply
 * reuses it for its sections, so a changed member or key affects each of them.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/coding/codable.h"

namespace app {

// One stored photograph. The back end calls this record Optional; `app::Optional` is unrelated
// to std::optional.
struct Optional {
  // This list and `filename` are separately optional and nothing here ties their lengths together,
  // so check both before pairing entries by index.
  std::optional<std::vector<std::string>> fileDescription;
  std::optional<std::int64_t> week;
  std::optional<std::string> lastModifiedDate;
  std::optional<std::string> lastModifiedBy;
  std::optional<std::int64_t> count;
  // Uses the key "description".
  std::optional<std::string> optionalDescription;
  std::optional<std::int64_t> userID;
  std::optional<std::vector<std::string>> filename;
  std::optional<std::string> createdDate;
  std::optional<std::int64_t> month;
  std::optional<std::string> imageURL;
  std::optional<std::string> name;
  std::optional<std::int64_t> studyID;
  // Identifies the photograph record itself; `userID` and `studyID` are separate numbers.
  std::optional<std::int64_t> id;
  std::optional<std::string> imageType;
};
VELM_CODABLE(Optional, (fileDescription, "fileDescription"), (week, "week"), (lastModifiedDate, "lastModifiedDate"),
             (lastModifiedBy, "lastModifiedBy"), (count, "count"), (optionalDescription, "description"),
             (userID, "userId"), (filename, "filename"), (createdDate, "createdDate"), (month, "month"),
             (imageURL, "imageUrl"), (name, "name"), (studyID, "studyId"), (id, "id"), (imageType, "imageType"));

}  // namespace app
