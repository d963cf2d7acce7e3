/*
 * Describes a consent document and its parts. The reply holds one document under "data", and the
 * document may hold a list of sections, which have a file path and content of their own. Members
 * of both are optional, so presence has to be checked at each level.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/coding/codable.h"

namespace app {

// One part of a consent document.
struct Section {
  std::optional<std::string> createdDate;
  std::optional<std::string> lastModifiedDate;
  std::optional<std::int64_t> id;
  std::optional<std::string> filePath;
  std::optional<std::string> content;
  // The key is "consentFormId", with a small d at the end, unlike the member.
  std::optional<std::int64_t> consentFormID;
};
VELM_CODABLE(Section, (createdDate, "createdDate"), (lastModifiedDate, "lastModifiedDate"), (id, "id"),
             (filePath, "filePath"), (content, "content"), (consentFormID, "consentFormId"));

// The consent document that applies to the participant now; `content` is HTML.
struct StudyDescriptionModel {
  std::optional<std::string> createdDate;
  std::optional<std::string> lastModifiedDate;
  std::optional<std::int64_t> id;
  std::optional<std::string> filePath;
  std::optional<std::string> consentType;
  std::optional<std::string> content;
  // Absent and empty are different: loop over the sections only after checking that the optional
  // holds a vector.
  std::optional<std::vector<Section>> sections;
};
VELM_CODABLE(StudyDescriptionModel, (createdDate, "createdDate"), (lastModifiedDate, "lastModifiedDate"),
             (id, "id"), (filePath, "filePath"), (consentType, "consentType"), (content, "content"),
             (sections, "sections"));

// The reply of GetConsent.
struct StudyDescriptionDataModel {
  StudyDescriptionModel data;
};
VELM_CODABLE(StudyDescriptionDataModel, (data, "data"));

}  // namespace app
