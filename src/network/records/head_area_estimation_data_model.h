/*
 * Holds the self-estimation that the back end returns after a save, wrapped in a `data` envelope.
 * The envelope's record is a plain member while the fields in it are optional, so each field needs
 * its own check.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/coding/codable.h"

namespace app {

// The self-estimation as the back end stored it.
struct HeadEstimationAreaModel {
  std::optional<std::string> createdBy;
  std::optional<std::string> createdDate;
  std::optional<std::string> lastModifiedBy;
  std::optional<std::string> lastModifiedDate;
  // The key is spelled "selfEstimationId", unlike the field; the patient and study ids differ from
  // their keys in the same way.
  std::optional<std::int64_t> selfEstimationID;
  std::optional<std::int64_t> patientID;
  std::optional<std::int64_t> studyID;
  // Text, although `month` beside it is a number, so it needs converting before any arithmetic.
  std::optional<std::string> rangeMaxVal;
  std::optional<std::int64_t> month;
};
VELM_CODABLE(HeadEstimationAreaModel, (createdBy, "createdBy"), (createdDate, "createdDate"),
             (lastModifiedBy, "lastModifiedBy"), (lastModifiedDate, "lastModifiedDate"),
             (selfEstimationID, "selfEstimationId"), (patientID, "patientId"), (studyID, "studyId"),
             (rangeMaxVal, "rangeMaxVal"), (month, "month"));

// The reply of SaveEstimationArea.
struct HeadAreaEstimationDataModel {
  HeadEstimationAreaModel data;
};
VELM_CODABLE(HeadAreaEstimationDataModel, (data, "data"));

}  // namespace app
