/*
 * Describes the medicine catalogue reply as C++ structs: the list under "data" becomes a vector of
 * entries, and the macro lists pair members with their JSON keys.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/coding/codable.h"

namespace app {

// One entry of the study's medicine catalogue.
struct SearchData {
  std::optional<std::string> createdDate;
  std::optional<std::string> lastModifiedDate;
  std::optional<std::string> createdBy;
  std::int64_t medicineID = 0;
  std::string lastModifiedBy;
  std::string drugName;
  std::string datumDescription;
};
// Two members differ from their keys: medicineID goes with "medicineId" and datumDescription with
// "description". A renamed member must keep its quoted key.
VELM_CODABLE(SearchData, (createdDate, "createdDate"), (lastModifiedDate, "lastModifiedDate"),
             (createdBy, "createdBy"), (medicineID, "medicineId"), (lastModifiedBy, "lastModifiedBy"),
             (drugName, "drugName"), (datumDescription, "description"));

// The reply of FetchMedicines.
struct SearchDataModel {
  std::vector<SearchData> data;
};
VELM_CODABLE(SearchDataModel, (data, "data"));

}  // namespace app
