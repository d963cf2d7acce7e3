#pragma once

#include <cstdint>
#include <string>

#include "src/network/records/study_drug_log_listing_model.h"

namespace app {

// What a drug-log row shows of its entry: the comment, the scheduled time, and the scheduled day
// (an English ordinal: 1st, 2nd, 3rd, 11th, 22nd) beside the abbreviated month.
struct DrugLogRowText {
  std::string title;
  std::string time;
  std::string day;
  std::string month;
};

DrugLogRowText drugLogRowText(const StudyDrugLogData& entry);
// The day of month with its English ordinal suffix.
std::string ordinalDay(int day);

}  // namespace app
