// Whether the drug log's entry holds the dose a Submit sent: the read before a Submit whose reply
// never came is told recorded only when the entry, its day, time, place and comment all agree.
#include <gtest/gtest.h>

#include <functional>

#include "src/medications/drug_log_entry_form.h"

namespace app {
namespace {

TEST(DrugLogReadBackTest, TheDoseIsHeldOnlyWithTheDayAndTimeSent) {
  DrugLogEntryForm form;
  form.setDate(platform::Date(1'700'000'000));
  form.setTime(platform::Date(1'700'000'000), platform::Date(1'700'000'000));
  const TextParameters sent = form.body("Evening dose", "Home", 3, "1");
  const auto listedAsSent = [&] {
    StudyDrugLogData dose;
    dose.drugLogId = 3;
    dose.initiatedDate = form.selectedLongDate();
    dose.initiatedTime = form.selectedLongTime();
    dose.location = "Home";
    dose.comments = "Evening dose";
    return dose;
  };
  struct Case {
    const char* name;
    std::function<void(StudyDrugLogData&)> listed;
    bool held;
  };
  const Case cases[] = {
      {"as sent", [](StudyDrugLogData&) {}, true},
      {"another week", [](StudyDrugLogData& dose) { dose.drugLogId = 4; }, false},
      {"an earlier day", [](StudyDrugLogData& dose) { *dose.initiatedDate -= 86'400'000; }, false},
      {"an earlier time", [](StudyDrugLogData& dose) { *dose.initiatedTime -= 3'600'000; }, false},
      {"no time", [](StudyDrugLogData& dose) { dose.initiatedTime.reset(); }, false},
      {"not recorded", [](StudyDrugLogData& dose) { dose.initiatedDate.reset(); }, false},
      {"another place", [](StudyDrugLogData& dose) { dose.location = "Work"; }, false},
      {"another comment", [](StudyDrugLogData& dose) { dose.comments = "Morning dose"; }, false},
  };
  for (const Case& c : cases) {
    StudyDrugLogData listed = listedAsSent();
    c.listed(listed);
    EXPECT_EQ(DrugLogEntryForm::isHeldIn(listed, sent), c.held) << c.name;
  }
}

}  // namespace
}  // namespace app
