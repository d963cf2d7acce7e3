#include "src/health/lab_view_model.h"

#include "src/base/date_helpers.h"

namespace app {

std::string LabViewModel::dateText(std::int64_t milliseconds) {
  return dateToString(platform::Date(static_cast<double>(milliseconds) / 1000.0), "MMM-dd-yyyy");
}

std::string LabViewModel::rowDate(int row) const {
  if (row < 0 || static_cast<std::size_t>(row) >= labListData.size()) return "";
  const auto& entry = labListData[static_cast<std::size_t>(row)];
  return entry.date ? dateText(*entry.date) : "";
}

const LabModel* LabViewModel::choose(int row) {
  if (row < 0 || static_cast<std::size_t>(row) >= labListData.size()) return nullptr;
  testDate = rowDate(row);
  return &labListData[static_cast<std::size_t>(row)];
}

}  // namespace app
