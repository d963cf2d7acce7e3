#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "src/network/records/lab_data_model.h"

namespace app {

// The lab results of the signed-in participant.
class LabViewModel {
 public:
  // The test date as shown: "MMM-dd-yyyy" in the phone's time zone and language.
  static std::string dateText(std::int64_t milliseconds);

  // The row's shown date, empty for a row out of range or a result without a date.
  std::string rowDate(int row) const;
  // The result of the row chosen, remembering its shown date in `testDate`.
  const LabModel* choose(int row);

  std::vector<LabModel> labListData;
  std::string testDate;
};

}  // namespace app
