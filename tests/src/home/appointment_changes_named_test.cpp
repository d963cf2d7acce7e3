// An appointment opened for editing names itself at the end of a session once anything on it was
// changed: its words, or only its day or one of its times.
#include <gmock/gmock.h>

#include <functional>

#include "src/base/unsent_words.h"
#include "src/home/appointments_view_controller.h"
#include "tests/src/home/home_screen_test.h"

namespace app {
namespace {

// Wednesday 4 March 2026, 10:15, and Friday 6 March 2026, 15:00, in Los Angeles.
constexpr platform::Date bookedOnWednesday(1'772'648'100);
constexpr platform::Date movedToFriday(1'772'838'000);

class AppointmentChangesNamedTest : public HomeScreenTest {
 protected:
  void SetUp() override {
    HomeScreenTest::SetUp();
    setDeviceZone("America/Los_Angeles");
    // The clock stands six days before the booked 10 March, so the appointment has not passed when
    // it is opened.
    useTestClock(bookedOnWednesday);
    backEnd.reply("GET", "admin/getActiveStudyTeam",
                  testing_support::ScriptedReply(
                      200, R"({"data":[{"firstName":"Jo","lastName":"Lee","email":"jo@study.org","id":4}]})"));
  }
  // The booked "Skin check" on Tuesday 10 March, 9 to 10, opened for editing.
  std::shared_ptr<AppointmentsViewController> openBooked() {
    auto screen = std::make_shared<AppointmentsViewController>();
    screen->titleData = "Skin check";
    screen->descriptionStr = "Bring your diary";
    screen->frequencyStr = "One Time";
    screen->memberEmail = "coordinator@velm-study.local(Demo Coordinator)";
    screen->appointmentID = "17";
    screen->startDateA = "2026-03-10 09:00:00.0";
    screen->endDateA = "2026-03-10 10:00:00.0";
    // A new navigation controller for each call, so the notices read from it cannot come from the
    // form an earlier case opened.
    navigation = platform::UINavigationController::withRoot(std::make_shared<SceneDouble>("CalendarViewController"));
    show(navigation);
    settle();
    navigation->pushViewController(screen, false);
    settle();
    awaitReply(*screen);
    return screen;
  }

 public:
  // Public because the test's lambdas call it through a reference to the fixture itself: the class
  // TEST_F derives may not reach a protected member that way.
  void pick(AppointmentsViewController& screen, const std::string& button, platform::Date date) {
    tap(button);
    screen.appointmentDatePicker->simulatePick(date);
    tap("#doneBtn");
  }
  void tap(const std::string& button) {
    // A failed ASSERT returns from this helper only, so the calling test runs on; the button in
    // the message tells which tap it was.
    const auto tapped = driver.tap(button);
    ASSERT_TRUE(tapped) << button << ": " << tapped.error();
    settle();
  }
};

TEST_F(AppointmentChangesNamedTest, OnlyADayOrATimeChangedIsNamed) {
  struct Case {
    const char* change;
    std::function<void(AppointmentChangesNamedTest&, AppointmentsViewController&)> make;
  };
  // The picks share one moment, Friday 15:00, and the button decides which part of it counts: the
  // day goes from 10 to 6 March, the start from 09:00 to 15:00, or the end from 10:00 to 15:00.
  const Case cases[] = {
      {"the day", [](auto& test, auto& screen) { test.pick(screen, "#selDateBtn", movedToFriday); }},
      {"the start", [](auto& test, auto& screen) { test.pick(screen, "#startTimeBtn", movedToFriday); }},
      {"the end", [](auto& test, auto& screen) { test.pick(screen, "#endTimeBtn", movedToFriday); }},
      {"the twelve hours", [](auto& test, auto&) { test.tap("#termsBtn"); }},
  };
  for (const Case& c : cases) {
    auto screen = openBooked();
    // Filling the form with the booked values must not count as a change; without this check, a
    // form that names itself as soon as it opens would pass.
    EXPECT_THAT(unsentNotices(navigation), testing::IsEmpty()) << "opened as booked";
    c.make(*this, *screen);
    settle();
    EXPECT_THAT(unsentNotices(navigation), testing::ElementsAre("Your appointment 'Skin check' was not saved."))
        << c.change;
  }
}

}  // namespace
}  // namespace app
