#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/coding/codable.h"

namespace app {

// One body area offered for a screening photograph.
struct List {
  std::optional<std::int64_t> id;
  std::optional<std::string> name;
  std::optional<std::int64_t> count;
  std::optional<std::string> description;
  std::optional<std::string> type;  // "FRONT" or "BACK"; other sides are not shown
};
VELM_CODABLE(List, (id, "id"), (name, "name"), (count, "count"), (description, "description"), (type, "type"));

struct PhotoSubmissionModel {
  std::optional<std::vector<List>> list;
  std::optional<std::int64_t> totalCount;
};
VELM_CODABLE(PhotoSubmissionModel, (list, "list"), (totalCount, "totalCount"));

// The reply of GetBodyPartList.
struct PhotoSubmissionDataModel {
  std::optional<PhotoSubmissionModel> data;
};
VELM_CODABLE(PhotoSubmissionDataModel, (data, "data"));

}  // namespace app
