#pragma once

#include <string>

#include "src/network/http_task.h"

namespace app {

// A medicine's end date as the detail screen sends it, in the query: the medicine, its
// supplement and the day picked, in milliseconds.
inline TextParameters medicineEndDateParameters(const std::string& medicationId, const std::string& endDate,
                                                const std::string& supplementId) {
  return {{"medicationId", medicationId}, {"endDate", endDate}, {"supplementId", supplementId}};
}

}  // namespace app
