// An appointment keeps its moment when the phone changes zone: made in one zone and reopened from
// the calendar in another, the form shows the time the day list shows, an update of its title
// alone leaves the moments the server stored where they were, and whether it has passed is a
// question of its moment.
#include <gmock/gmock.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <regex>

#include "server/sent_values.h"
#include "tests/e2e/participant_walk.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

constexpr const char* kolkata = "Asia/Kolkata";
constexpr const char* losAngeles = "America/Los_Angeles";

class AppointmentZonesWalkTest : public ParticipantWalkTest {
 protected:
  static constexpr const char* email = "ravi@example.org";
  static constexpr const char* password = "Secret#12";
  static constexpr const char* title = "Skin check";

  void TearDown() override {
    unsetenv("VELM_TIME_ZONE");
    ParticipantWalkTest::TearDown();
  }

  // Signs in on a phone in `zone` and makes an appointment from now to twelve hours on; the
  // moments the server stored, as written.
  std::pair<std::string, std::string> madeIn(const char* zone) {
    enrolThroughTheServer(email, password);
    setenv("VELM_TIME_ZONE", zone, 1);
    std::vector<std::string> script = firstStart(email, password);
    for (const std::string& line : std::vector<std::string>{
             "tap Calendar", "wait-for #addEventBtn", "tap #addEventBtn", "wait-for CREATE NEW TASK",
             "type #titleTextField " + std::string(title), "type #noteTextField Bring the diary",
             "tap #selectTeamMemberBtn", "wait-for Demo Coordinator", "tap Demo Coordinator", "tap #selDateBtn",
             "tap #doneBtn", "tap #termsBtn", "tap #createEvent", "wait-for Appointment made successfully",
             "alert OK", "wait-for " + std::string(title)}) {
      script.push_back(line);
    }
    EXPECT_EQ(walk(lines(script)), 0) << output;
    const auto stored = storedRecords("appointment");
    if (stored.size() != 1u) {
      ADD_FAILURE() << "one appointment stored, not " << stored.size();
      return {};
    }
    return {stored[0]["startDate"], stored[0]["endDate"]};
  }

  // Starts the program again in `zone`, with the day list and the reopened form kept as the
  // pictures `dayList` and `form`, then `more`.
  int reopenedIn(const char* zone, const std::string& dayList, const std::string& form,
                 const std::vector<std::string>& more = {}) {
    setenv("VELM_TIME_ZONE", zone, 1);
    std::vector<std::string> script = secondStart();
    for (const std::string& line : std::vector<std::string>{"tap Calendar", "wait-for " + std::string(title),
                                                            snapshot(dayList), "tap " + std::string(title),
                                                            "wait-for UPDATE TASK", snapshot(form)}) {
      script.push_back(line);
    }
    script.insert(script.end(), more.begin(), more.end());
    return walk(lines(script));
  }

  // The text of the label `id` on a printed screen, lower-cased; empty when it shows none.
  static std::string labelText(const std::string& screen, const std::string& id) {
    std::smatch found;
    if (!std::regex_search(screen, found, std::regex("\"([^\"]*)\" #" + id + "\\b"))) return "";
    std::string text = found[1];
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
  }

  // Whether the stored appointment names the same moments as `before`, in whatever offset.
  void expectStoredMoments(const std::pair<std::string, std::string>& before) {
    const auto stored = storedRecords("appointment");
    ASSERT_EQ(stored.size(), 1u) << "the update changes the appointment in place";
    EXPECT_EQ(stored[0]["title"], std::string(title) + ", at the clinic");
    const std::string start = stored[0]["startDate"], end = stored[0]["endDate"];
    ASSERT_TRUE(study_server::formMoment(start) && study_server::formMoment(end)) << start << " to " << end;
    EXPECT_EQ(study_server::formMoment(start), study_server::formMoment(before.first))
        << start << " was " << before.first;
    EXPECT_EQ(study_server::formMoment(end), study_server::formMoment(before.second))
        << end << " was " << before.second;
  }

  const std::vector<std::string> titleOnlyUpdate{"type #titleTextField , at the clinic", "tap #createEvent",
                                                 "wait-for Appointment made successfully", "alert OK",
                                                 "wait-for #addEventBtn"};
};

// Made at some hour in Kolkata and reopened in Los Angeles, thirteen and a half hours behind (twelve
// and a half in summer): the form shows the day list's time, not Kolkata's clock.
TEST_F(AppointmentZonesWalkTest, MadeInKolkataTheFormInLosAngelesShowsTheDayListsTime) {
  const auto made = madeIn(kolkata);
  ASSERT_THAT(made.first, testing::EndsWith("+0530"));
  ASSERT_EQ(reopenedIn(losAngeles, "appointment-zones-1-day-list-in-los-angeles",
                       "appointment-zones-2-reopened-in-los-angeles"),
            0)
      << output;
  const std::string listed = labelText(printedAt("appointment-zones-1-day-list-in-los-angeles"), "timeLbl");
  const std::string form = printedAt("appointment-zones-2-reopened-in-los-angeles");
  ASSERT_FALSE(listed.empty());
  EXPECT_EQ(labelText(form, "startTimeLbl"), listed);
  EXPECT_THAT(form, Not(HasSubstr("#createEvent (disabled)"))) << "it ends twelve hours after it was made";
  const auto stored = storedRecords("appointment");
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0]["startDate"], made.first) << "opening it changes nothing";
}

// An update in Los Angeles that changes only the title leaves the start and end where they were.
TEST_F(AppointmentZonesWalkTest, ATitleOnlyUpdateInLosAngelesKeepsTheMomentsMadeInKolkata) {
  const auto made = madeIn(kolkata);
  ASSERT_EQ(reopenedIn(losAngeles, "appointment-zones-3-day-list", "appointment-zones-4-reopened", titleOnlyUpdate),
            0)
      << output;
  expectStoredMoments(made);
}

// Whether it has passed is read from its end's moment: made in Los Angeles to end twelve hours on,
// it can be updated in Kolkata, where Los Angeles's clock for its end has already passed.
TEST_F(AppointmentZonesWalkTest, MadeInLosAngelesItCanStillBeUpdatedInKolkata) {
  const auto made = madeIn(losAngeles);
  ASSERT_THAT(made.first, testing::ContainsRegex("-0[78]00$"));
  ASSERT_EQ(reopenedIn(kolkata, "appointment-zones-5-day-list-in-kolkata", "appointment-zones-6-reopened-in-kolkata",
                       titleOnlyUpdate),
            0)
      << output;
  EXPECT_THAT(printedAt("appointment-zones-6-reopened-in-kolkata"), Not(HasSubstr("#createEvent (disabled)")));
  expectStoredMoments(made);
}

}  // namespace
}  // namespace e2e
