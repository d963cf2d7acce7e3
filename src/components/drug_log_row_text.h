#pragma once

#include <cstdint>
#include <string>

#include "src/network/records/study_drug_log_listing_model.h"

namespace app {

// What a drug-log row shows of its entry, in the phone's zone: the comment, the scheduled time of
// day ("09:30 AM") and the scheduled day (an English ordinal: 1st, 2nd, 3rd, 11th, 22nd) beside
// the abbreviated month.
struct DrugLogRowText {
  std::string title;
  std::string time;
  std::string day;
  std::string month;
};

DrugLogRowText drugLogRowText(const StudyDrugLogData& entry);

}  // namespace app
