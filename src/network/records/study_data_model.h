#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/coding/codable.h"

namespace app {

// One study of the study list. It carries no id: the study id is the entry's one-based
// position in the list.
struct Study {
  bool studyDefault = false;
  std::string studyDescription;
  std::string title;
  bool enabled = false;
  std::string studyStatus;
};
VELM_CODABLE(Study, (studyDefault, "default"), (studyDescription, "description"), (title, "title"),
             (enabled, "enabled"), (studyStatus, "studyStatus"));

struct StudyListModel {
  std::optional<std::int64_t> userImageCount;
  std::optional<Study> study;
};
VELM_CODABLE(StudyListModel, (userImageCount, "userImageCount"), (study, "study"));

// The reply of FetchAllStudy.
struct StudyDataModel {
  std::vector<StudyListModel> data;
};
VELM_CODABLE(StudyDataModel, (data, "data"));

}  // namespace app
