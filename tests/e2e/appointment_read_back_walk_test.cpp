// An appointment's Submit dropped before the server heard it is read back before anything is told:
// a correction of the day alone, a new appointment that differs from an earlier one only in how
// often it is, or the same appointment made again on purpose, is not the appointment already
// stored. Told it may have been saved, the participant sends it again, and the server holds it
// with the new values.
#include <gmock/gmock.h>

#include <ctime>

#include "tests/e2e/lost_reply_roads.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

const FailedCall secondSaveDropped{Fault::dropped, "POST", "appointment/saveAppointment", 2};

// The day after tomorrow, "yyyy-MM-dd", as the date picker takes it.
std::string dayAfterTomorrow() {
  const std::time_t later = std::time(nullptr) + 2 * 24 * 3600;
  std::tm parts{};
  localtime_r(&later, &parts);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
  return text;
}

// From the home tab, "Skin check" created in the calendar and listed there.
const std::vector<std::string> skinCheckCreated =
    joined({{"tap Calendar", "wait-for #addEventBtn"}, appointmentCreated("Skin check", "Bring the diary"),
            {"wait-for Appointment made successfully", "alert OK", "wait-for Skin check", "wait-for-gone Loading"}});

// Told it may have been saved with Retry, then sent again from the same form and listed.
const std::vector<std::string> inDoubtThenSentAgain =
    joined({retryAlert, {"tap #createEvent", "wait-for Appointment made successfully", "alert OK",
                         "wait-for Skin check", "wait-for-gone Loading", "snapshot-end"}});

void toldInDoubt(const LostReplyRoadsTest& test) {
  const std::string told = test.shownAtFault();
  EXPECT_THAT(told, HasSubstr("Your appointment 'Skin check' may have been saved"));
  EXPECT_THAT(told, Not(HasSubstr("Appointment made successfully")));
}

std::vector<Road> readBackRoads() {
  using T = const LostReplyRoadsTest&;
  const std::string day = dayAfterTomorrow();
  std::vector<std::string> dailyCreated = appointmentCreated("Skin check", "Bring the diary");
  dailyCreated.insert(dailyCreated.end() - 1, "tap Daily");
  return {
      {"AppointmentDayChangedDroppedThenSentAgain", Start::enrolled, secondSaveDropped,
       joined({skinCheckCreated,
               {"tap Skin check", "wait-for UPDATE TASK", "tap #selDateBtn", "pick #appointmentDatePicker " + day,
                "tap #doneBtn", "tap #createEvent"},
               inDoubtThenSentAgain}),
       {},
       [day](T test) {
         toldInDoubt(test);
         const auto stored = test.records("appointment");
         ASSERT_EQ(stored.size(), 1u) << "the update changes the appointment in place";
         EXPECT_EQ(stored[0].value("title", ""), "Skin check");
         EXPECT_EQ(stored[0].value("startDate", "").substr(0, 10), day) << "on the day picked";
         EXPECT_GE(stored[0].value("endDate", "").substr(0, 10), day);
       }},
      {"AppointmentLikeAnEarlierOneButDailyDroppedThenSentAgain", Start::enrolled, secondSaveDropped,
       joined({skinCheckCreated, dailyCreated, inDoubtThenSentAgain}),
       {},
       [](T test) {
         toldInDoubt(test);
         std::vector<std::string> frequencies;
         for (const auto& stored : test.records("appointment")) {
           EXPECT_EQ(stored.value("title", ""), "Skin check");
           frequencies.push_back(stored.value("frequency", ""));
         }
         EXPECT_THAT(frequencies, testing::UnorderedElementsAre("One Time", "Daily"));
       }},
      // The same appointment made again on purpose: the one the calendar listed before it left
      // never answers for it.
      {"AppointmentMadeTwiceOnPurposeTheSecondDropped", Start::enrolled, secondSaveDropped,
       joined({skinCheckCreated, appointmentCreated("Skin check", "Bring the diary"), inDoubtThenSentAgain}),
       {},
       [](T test) {
         toldInDoubt(test);
         EXPECT_EQ(test.records("appointment").size(), 2u);
       }},
  };
}

INSTANTIATE_TEST_SUITE_P(AppointmentReadBack, LostReplyRoadsTest, testing::ValuesIn(onBothBackEnds(readBackRoads())), roadName);

}  // namespace
}  // namespace e2e
