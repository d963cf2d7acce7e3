#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/coding/codable.h"

namespace app {

// One stored photograph record; filename and fileDescription run in parallel, and imageURL is
// the folder the files lie under.
struct StudyImage {
  std::vector<std::string> fileDescription;
  std::string lastModifiedDate;
  std::string lastModifiedBy;
  std::int64_t count = 0;
  std::string studyImageDescription;
  std::int64_t userID = 0;
  std::optional<std::vector<std::string>> filename;
  std::optional<std::string> createdDate;
  std::optional<std::string> imageURL;
  std::optional<std::string> name;
  std::int64_t studyID = 0;
  std::int64_t id = 0;
  std::string imageType;
};
VELM_CODABLE(StudyImage, (fileDescription, "fileDescription"), (lastModifiedDate, "lastModifiedDate"),
             (lastModifiedBy, "lastModifiedBy"), (count, "count"), (studyImageDescription, "description"),
             (userID, "userId"), (filename, "filename"), (createdDate, "createdDate"), (imageURL, "imageUrl"),
             (name, "name"), (studyID, "studyId"), (id, "id"), (imageType, "imageType"));

// One entry of the participant's screening review.
struct ScreeningAccountModel {
  std::optional<std::string> answer;
  std::optional<std::string> question;
  std::optional<std::vector<StudyImage>> studyImages;
};
VELM_CODABLE(ScreeningAccountModel, (answer, "answer"), (question, "question"), (studyImages, "studyImages"));

// The reply of GetScreeningData.
struct ScreeningDataModel {
  std::vector<ScreeningAccountModel> data;
};
VELM_CODABLE(ScreeningDataModel, (data, "data"));

}  // namespace app
