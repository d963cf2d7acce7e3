#pragma once

#include <cstdint>
#include <string>

#include "src/network/records/study_drug_log_listing_model.h"

namespace app {

// What a drug-log row shows of its entry: the comment and the scheduled day (an English ordinal:
// 1st, 2nd, 3rd, 11th, 22nd) beside the abbreviated month; no clock time, as a dose is scheduled
// for a day.
struct DrugLogRowText {
  std::string title;
  std::string day;
  std::string month;
};

DrugLogRowText drugLogRowText(const StudyDrugLogData& entry);

}  // namespace app
