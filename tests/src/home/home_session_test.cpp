// The home tab as a participant walks it, through the program's script host: a week of tasks,
// a survey task, the calendar with the day's items and a new appointment.

#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

#include "platform/foundation/user_defaults.h"
#include "platform/graphics/image.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "platform/ui/hosts/application_main.h"
#include "src/base/session_store.h"
#include "src/base/reply_dates.h"
#include "src/base/selected_date.h"
#include "tests/src/home/home_screen_test.h"
#include "tests/support/snapshot_folder.h"

namespace app {
namespace {

using testing::HasSubstr;

// The app's own tab bar (Home, Data, Chat, Calendar) on the bar-less navigation stack the app
// pushes it onto.
std::shared_ptr<platform::UIViewController> sessionTabs() {
  auto navigation = platform::UINavigationController::withRoot(
      platform::UIStoryboard::named("Main")->instantiateViewController("TabBarController"));
  navigation->setNavigationBarHidden(true, false);
  return navigation;
}

class HomeSessionTest : public HomeScreenTest {
 protected:
  std::string dateIn(double hours) const {
    return writeReplyDate(platform::Date::now().addingTimeInterval(hours * 3600), replyDatePattern);
  }
  nlohmann::json task(std::int64_t id, const std::string& name, const std::string& status, double dueInHours,
                      std::int64_t percentage) const {
    return {{"taskId", id},           {"taskName", name},         {"taskStatus", status},
            {"taskPercentage", percentage}, {"startDate", dateIn(-24)}, {"dueDate", dateIn(dueInHours)},
            {"graceEndDate", dateIn(dueInHours)}};
  }
  std::string run(const std::string& commands) {
    const auto script = dataFolder() / "home-session.txt";
    std::ofstream(script) << commands;
    std::istringstream input;
    std::ostringstream output, errors;
    EXPECT_EQ(platform::UIApplicationMain({"velm-qir", "--script", script.string()}, nullptr,
                                          platform::HostStreams{input, output, errors}),
              0)
        << errors.str();
    return output.str();
  }
  static void expectPicture(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    const platform::Data bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(platform::UIImage::fromData(bytes)) << file;
  }
};

TEST_F(HomeSessionTest, WalksTheWeekASurveyTheCalendarAndANewAppointment) {
  auto& defaults = platform::UserDefaults::standard();
  defaults.set("Alex Doe", SessionKey::userName);
  defaults.set(true, SessionKey::appleHealth);
  defaults.set("2", SessionKey::studySelected);
  setSelectedDate(platform::Date::now());
  replyTasks({{"data",
               {{"list",
                 {task(41, "Itch Survey", "overdue", -30, 30), task(42, "POEM", "current", 48, 60),
                  task(43, "DLQI", "upcoming", 120, 0), task(44, "EQ-5D", "completed", -72, 100)}},
                {"totalProgress", 45},
                {"currentWeek", 3},
                {"medicalHistoryDone", true}}}});
  backEnd.reply("GET", "appointment/getAppointmentsAndTasks/studyId=2",
                testing_support::ScriptedReply(
                    200, nlohmann::json{{"data",
                                         {{{"id", 17},
                                           {"type", "appointment"},
                                           {"title", "Skin check with Dr Lee"},
                                           {"startDate", dateIn(0)}},
                                          {{"id", 31},
                                           {"type", "task"},
                                           {"title", "Itch Survey"},
                                           {"taskStatus", "current"},
                                           {"taskPercentage", 40},
                                           {"startDate", dateIn(0)}}}}}
                             .dump()));
  backEnd.reply("GET", "admin/getActiveStudyTeam",
                testing_support::ScriptedReply(200, R"({"data":[{"firstName":"Jo","lastName":"Lee","email":"jo@study.org"}]})"));
  platform::UIStoryboard::registerScene("Main", "HomeSession", [] { return sessionTabs(); });
  platform::UIStoryboard::setInitialScene("Main", "HomeSession");

  const std::vector<std::filesystem::path> pictures{
      testing_support::snapshotPath(dataFolder(), "home-1-pending"),
      testing_support::snapshotPath(dataFolder(), "home-2-completed"),
      testing_support::snapshotPath(dataFolder(), "home-3-calendar"),
      testing_support::snapshotPath(dataFolder(), "home-4-appointment")};
  // The tasks' rings count up to their progress (POEM's to 60%) before the first picture.
  const std::string shown = run("wait-for 60%\nsnapshot " + pictures[0].string() +
                                "\ntap #completedTasks\nwait-for 100%\nsnapshot " + pictures[1].string() +
                                "\ntap #myTasksBtn\ntap POEM\nscreen\ntap Calendar\nwait-for Skin check with Dr Lee\nsnapshot " +
                                pictures[2].string() + "\ntap #addEventBtn\nwait-for CREATE NEW TASK\nsnapshot " +
                                pictures[3].string() + "\nscreen\n");

  EXPECT_THAT(shown, HasSubstr("Alex Doe"));
  EXPECT_THAT(shown, HasSubstr("45%"));
  for (const char* text : {"Overdue", "Current", "Upcoming", "Completed", "EQ-5D", "SurveyViewController",
                           "Skin check with Dr Lee", "Itch Survey", "CREATE NEW TASK"}) {
    EXPECT_THAT(shown, HasSubstr(text));
  }
  for (const auto& picture : pictures) expectPicture(picture);
}

// The flare home from home's progress card: its two captions whole, its rows with their due dates.
TEST_F(HomeSessionTest, OpensTheFlareHomeFromTheProgressCard) {
  auto& defaults = platform::UserDefaults::standard();
  defaults.set("Alex Doe", SessionKey::userName);
  defaults.set(true, SessionKey::appleHealth);
  replyTasks({{"data",
               {{"list", {task(42, "POEM", "current", 48, 60), task(44, "EQ-5D", "completed", -72, 100)}},
                {"totalProgress", 50},
                {"medicalHistoryDone", true}}}});
  platform::UIStoryboard::registerScene("Main", "HomeSession", [] { return sessionTabs(); });
  platform::UIStoryboard::setInitialScene("Main", "HomeSession");
  const auto picture = testing_support::snapshotPath(dataFolder(), "home-5-flare-home");
  const std::string shown =
      run("wait-for 60%\ntap #flareHomeBtn\nwait-for Due \nwait-for 60%\nsnapshot " + picture.string() + "\n");
  const std::string flareHome = shown.substr(shown.rfind("> snapshot"));
  EXPECT_THAT(flareHome, HasSubstr("FlaresHomeViewController"));
  EXPECT_THAT(flareHome, HasSubstr("UILabel \"Pending\""));
  EXPECT_THAT(flareHome, HasSubstr("UILabel \"Completed\""));
  EXPECT_THAT(flareHome, testing::Not(HasSubstr("\"Flare\"")));
  expectPicture(picture);
}

// The Flare segment after the Pending list was scrolled down: its shorter list shows from its top.
TEST_F(HomeSessionTest, TheFlareListShowsFromItsTopAfterAScrolledPendingList) {
  platform::UserDefaults::standard().set(true, SessionKey::appleHealth);
  nlohmann::json pending = nlohmann::json::array();
  for (std::int64_t id = 1; id <= 12; ++id) pending.push_back(task(id, "Weekly survey " + std::to_string(id), "current", 48, 10));
  replyTasks({{"data", {{"list", pending}, {"totalProgress", 10}, {"currentWeek", 2}, {"medicalHistoryDone", true}}}});
  backEnd.reply("GET", "flareTask/task-list",
                testing_support::ScriptedReply(200, nlohmann::json{{"data", {task(21, "Flare itch check", "current", 24, 0)}}}.dump()));
  platform::UIStoryboard::registerScene("Main", "HomeSession", [] { return sessionTabs(); });
  platform::UIStoryboard::setInitialScene("Main", "HomeSession");

  const auto picture = testing_support::snapshotPath(dataFolder(), "home-6-flare-after-scrolled-pending");
  const std::string shown = run("wait-for \"Weekly survey 1\"\nscroll #tasktListTableView bottom\n"
                                "wait-for \"Weekly survey 12\"\ntap #flareTasks\nwait-for Flare itch check\nsnapshot " +
                                picture.string() + "\n");
  EXPECT_THAT(shown, HasSubstr("Flare itch check"));
  expectPicture(picture);
}

// On All Surveys a finger on a row's title opens its survey, as on a phone: the title takes no
// touch, the row's card under it passes it to the row.
TEST_F(HomeSessionTest, ATapOnAnAllSurveysRowsTitleOpensItsSurvey) {
  platform::UserDefaults::standard().set(true, SessionKey::appleHealth);
  nlohmann::json poem = task(42, "POEM", "current", 48, 60);
  poem["surveyPercentage"] = 60;
  replyTasks({{"data", {{"list", {poem}}, {"totalProgress", 60}, {"medicalHistoryDone", true}}}});
  platform::UIStoryboard::registerScene("Main", "HomeSession", [] { return sessionTabs(); });
  platform::UIStoryboard::setInitialScene("Main", "HomeSession");

  const auto list = testing_support::snapshotPath(dataFolder(), "home-7-all-surveys");
  const auto opened = testing_support::snapshotPath(dataFolder(), "home-8-survey-from-its-title");
  const std::string shown = run("wait-for 60%\ntap #allSurveysBtn\nwait-for EczemaSurveysViewController\n"
                                "wait-for 60%\nsnapshot " + list.string() +
                                "\ntap POEM\nwait-for SurveyViewController\nsnapshot " + opened.string() + "\n");
  EXPECT_THAT(shown, testing::Not(HasSubstr("covered by")));
  EXPECT_THAT(shown.substr(shown.rfind("> snapshot")), HasSubstr("SurveyViewController"));
  expectPicture(list);
  expectPicture(opened);
}

}  // namespace
}  // namespace app
