#include "src/home/home_view_controller.h"

#include "platform/foundation/user_defaults.h"
#include "platform/health/health_store.h"
#include "platform/net/reachability.h"
#include "platform/security/keychain.h"
#include "src/base/encryption.h"
#include "src/base/navigation_flags.h"
#include "src/base/session_store.h"
#include "src/health/zoreda_zov_uzerevov_service.h"
#include "tests/src/home/home_screen_test.h"

namespace app {
namespace {

using platform::UserDefaults;

class HomeViewControllerTest : public HomeScreenTest {
 protected:
  void SetUp() override {
    HomeScreenTest::SetUp();
    UserDefaults::standard().set("Alex Doe", SessionKey::userName);
    UserDefaults::standard().set(true, SessionKey::appleHealth);
  }
  std::shared_ptr<HomeViewController> showHome() {
    auto home = showScene<HomeViewController>("Main", "HomeViewController");
    awaitReply(*home);
    return home;
  }
  static nlohmann::json week() {
    return {{"data",
             {{"list",
               {taskJson(11, "Itch Survey", "overdue", 30), taskJson(12, "POEM", "current", 60),
                taskJson(13, "DLQI", "upcoming"), taskJson(14, "EQ-5D", "completed", 100),
                taskJson(15, "Voice diary", "Current")}},
              {"totalProgress", 37},
              {"currentWeek", 6}}}};
  }
};

TEST_F(HomeViewControllerTest, ShowsTheWeekInItsSegments) {
  replyTasks(week());
  auto home = showHome();
  EXPECT_EQ(home->studyProgressLbl->text(), "37%");
  EXPECT_FLOAT_EQ(home->progressView->progress(), 0.37f);
  EXPECT_EQ(UserDefaults::standard().integerForKey(SessionKey::currentWeek), 6);
  EXPECT_EQ(Encryption::shared().decrypt(platform::Keychain::standard().get(KeychainItem::isHomeScreenVisited).value_or("")),
            "YES");
  EXPECT_TRUE(shows("Alex Doe"));
  for (const char* text : {"Itch Survey", "Overdue", "POEM", "Current", "DLQI", "Upcoming", "Available till 03/06/2026"}) {
    EXPECT_TRUE(shows(text)) << text;
  }
  EXPECT_FALSE(shows("EQ-5D"));
  EXPECT_FALSE(shows("Voice diary"));

  { auto tapped = driver.tap("#completedTasks"); ASSERT_TRUE(tapped) << tapped.error(); }
  settle();
  EXPECT_TRUE(shows("EQ-5D"));
  EXPECT_TRUE(shows("Due 03/06/2026"));
  EXPECT_FALSE(shows("POEM"));
  // A second tap on the selected Completed goes back to Pending without a request.
  const auto sent = requestsTo("qir/patient/task-list");
  ASSERT_TRUE(driver.tap("#completedTasks"));
  settle();
  EXPECT_TRUE(shows("POEM"));
  EXPECT_EQ(requestsTo("qir/patient/task-list"), sent);
}

// A read that brings the same week again, as a late reply does, leaves each ring where its count-up
// has reached: none counts up again from 0, in either segment.
TEST_F(HomeViewControllerTest, AReadThatTellsNothingNewLeavesTheRingsAsTheyAre) {
  replyTasks(week());
  auto home = showHome();
  const auto ringsShow = [this](std::initializer_list<const char*> texts) {
    return std::all_of(texts.begin(), texts.end(), [this](const char* text) { return shows(text); });
  };
  ASSERT_TRUE(testing_support::waitOnMainLoop([&] { return ringsShow({"30%", "60%"}); }));
  home->fetchTaskList();
  awaitReply(*home);
  EXPECT_TRUE(ringsShow({"30%", "60%"}));

  ASSERT_TRUE(driver.tap("#completedTasks"));
  ASSERT_TRUE(testing_support::waitOnMainLoop([&] { return ringsShow({"100%"}); }));
  home->fetchTaskList();
  awaitReply(*home);
  EXPECT_TRUE(ringsShow({"100%"}));
}

TEST_F(HomeViewControllerTest, OnlyCompletedTasksLeavePendingEmpty) {
  replyTasks({{"data", {{"list", {taskJson(14, "EQ-5D", "completed")}}}}});
  auto home = showHome();
  EXPECT_TRUE(home->tasktListTableView->isHidden());
  EXPECT_TRUE(shows("You don\u2019t have any pending tasks yet"));
  EXPECT_EQ(home->studyProgressLbl->text(), "0%");
  EXPECT_FALSE(UserDefaults::standard().object(SessionKey::currentWeek));
}

TEST_F(HomeViewControllerTest, ACurrentTaskOpensItsScreenWithItsValues) {
  replyTasks(week());
  auto home = showHome();
  home->tasktListTableView->simulateTapRow({2, 0});  // upcoming: nothing
  settle();
  EXPECT_EQ(topScreen(), "HomeViewController");
  home->tasktListTableView->simulateTapRow({1, 0});
  settle();
  ASSERT_EQ(topScreen(), "SurveyViewController");
  ASSERT_TRUE(topDouble()->launch);
  EXPECT_EQ(topDouble()->launch->surveyId, "12");
  EXPECT_EQ(topDouble()->launch->surveyTitle, "Patient-Oriented Eczema Measure");
  EXPECT_FALSE(topDouble()->launch->isFlare);
}

TEST_F(HomeViewControllerTest, FailuresShowTheirAlertOrLeadToSignIn) {
  backEnd.reply("GET", "qir/patient/task-list",
                testing_support::ScriptedReply(200, R"({"error":{"code":500,"message":"Internet trouble"}})"));
  auto home = showHome();
  EXPECT_EQ(alertTitle(), "Please check network connection");
  tapAlert("Retry");
  EXPECT_EQ(home->studyProgressLbl->text(), "0%");

  // A session the back end has ended leads to sign-in, with its words over it; there is no session
  // left to sign out of.
  UserDefaults::standard().set(true, SessionKey::loggedIn);
  SessionStore::setAccessToken("token-1");
  backEnd.reply("GET", "qir/patient/task-list",
                testing_support::ScriptedReply(200, R"({"error":{"code":401,"message":"Expired"}})"));
  home->viewWillAppear(false);
  EXPECT_EQ(alertTitle(), "Expired");
  auto root = std::dynamic_pointer_cast<platform::UINavigationController>(window->rootViewController());
  ASSERT_TRUE(root);
  auto signIn = std::dynamic_pointer_cast<SceneDouble>(root->topViewController());
  EXPECT_EQ(signIn ? signIn->name : "", "LoginViewController");
  EXPECT_FALSE(SessionStore::storedAccessToken());
  EXPECT_EQ(requestsTo("logout"), 0u);
}

TEST_F(HomeViewControllerTest, WithoutNetworkNothingIsSent) {
  platform::Reachability::shared().setReachable(false);
  auto home = showScene<HomeViewController>("Main", "HomeViewController");
  EXPECT_EQ(alertTitle(), "Please check network connection.");
  EXPECT_TRUE(platform::ProgressHUD::allHUDs(*home->view()).empty());
  EXPECT_TRUE(backEnd.requests().empty());
}

TEST_F(HomeViewControllerTest, EntryGateAsksForMedicalHistoryThenHealthData) {
  UserDefaults::standard().removeObject(SessionKey::appleHealth);
  auto reply = week();
  reply["data"]["medicalHistoryDone"] = false;
  replyTasks(reply);
  auto home = showHome();
  EXPECT_EQ(alertTitle(), "To continue, please complete the Participant Information survey.");
  tapAlert("OK");
  EXPECT_EQ(topScreen(), "MedHistorySurveyViewController");

  reply["data"]["medicalHistoryDone"] = nullptr;
  replyTasks(reply);
  navigation->popToRootViewController(false);
  awaitReply(*home);
  EXPECT_EQ(alertTitle(), "Do you agree to allow the app to sync Apple health data automatically?");
  tapAlert("NO");
  EXPECT_EQ(UserDefaults::standard().object(SessionKey::appleHealth), platform::PropertyValue(false));
  home->viewWillAppear(false);
  awaitReply(*home);
  EXPECT_EQ(alertTitle(), "Do you agree to allow the app to sync Apple health data automatically?");
  tapAlert("YES");
  EXPECT_TRUE(UserDefaults::standard().boolForKey(SessionKey::appleHealth));
}

TEST_F(HomeViewControllerTest, FlareSegmentFetchesItsOwnList) {
  replyTasks(week());
  backEnd.reply("GET", "flareTask/task-list",
                testing_support::ScriptedReply(
                    200, nlohmann::json{{"data", {taskJson(21, "Medication usage", "upcoming", 100),
                                                  taskJson(22, "Medication usage", "current")}}}
                             .dump()));
  auto home = showHome();
  ASSERT_TRUE(driver.tap("#flareTasks"));
  awaitReply(*home);
  EXPECT_EQ(requestsTo("flareTask/task-list"), 1u);
  // Appearing again on the flare segment fetches it again and leaves no indicator behind.
  home->viewWillAppear(false);
  awaitReply(*home);
  EXPECT_EQ(requestsTo("flareTask/task-list"), 2u);
  home->tasktListTableView->simulateTapRow({0, 0});
  EXPECT_EQ(alertTitle(), "This task is already completed.");
  tapAlert("OK");
  home->tasktListTableView->simulateTapRow({0, 1});
  settle();
  ASSERT_EQ(topScreen(), "MedicationSurveyViewController");
  EXPECT_EQ(topDouble()->launch->taskID, "22");
  EXPECT_TRUE(topDouble()->launch->isFlare);
}

TEST_F(HomeViewControllerTest, HealthyControlsHaveNoFlareSegment) {
  UserDefaults::standard().set("HEALTHY_CONTROL", SessionKey::healthConditions);
  replyTasks(week());
  auto home = showHome();
  EXPECT_TRUE(home->viewFlareBackground->isHidden());
}

}  // namespace
}  // namespace app

namespace app {
namespace {

class RecordingHealthSync : public HealthDataSync {
 public:
  explicit RecordingHealthSync(std::vector<std::string>& calls) : calls_(calls) {}
  void syncHealthData(bool dailySync) override { calls_.push_back(dailySync ? "daily sync" : "full sync"); }
  void requestAuthorization(std::function<void(bool, std::optional<std::string>)> answer) override {
    calls_.push_back("permission");
    answer(false, "denied");
  }

 private:
  std::vector<std::string>& calls_;
};

TEST_F(HomeViewControllerTest, YesAsksForPermissionAndTheNextReplySyncs) {
  std::vector<std::string> calls;
  setHealthDataSyncFactory([&calls] { return std::make_shared<RecordingHealthSync>(calls); });
  UserDefaults::standard().removeObject(SessionKey::appleHealth);
  replyTasks(week());
  auto home = showHome();
  EXPECT_EQ(alertTitle(), "Do you agree to allow the app to sync Apple health data automatically?");
  tapAlert("YES");
  EXPECT_EQ(calls, (std::vector<std::string>{"permission"})) << "asked through the screen's health-data service";
  EXPECT_TRUE(UserDefaults::standard().boolForKey(SessionKey::appleHealth));
  home->viewWillAppear(false);
  awaitReply(*home);
  EXPECT_EQ(calls, (std::vector<std::string>{"permission", "daily sync"}));
  EXPECT_FALSE(driver.currentAlert());
  setHealthDataSyncFactory(nullptr);
}

// "YES" asks the health store through the service, for what the service reads and its write
// list; on a device without a health store nothing is asked.
TEST_F(HomeViewControllerTest, YesAsksForWhatTheHealthDataServiceReadsOnlyWhereThereIsAStore) {
  registerHealthDataSync();
  for (const bool available : {true, false}) {
    SCOPED_TRACE(available ? "with a health store" : "without one");
    auto& store = platform::HealthStoreContents::shared();
    store.reset();
    store.available = available;
    UserDefaults::standard().removeObject(SessionKey::appleHealth);
    replyTasks(week());
    auto home = showHome();
    EXPECT_EQ(alertTitle(), "Do you agree to allow the app to sync Apple health data automatically?");
    tapAlert("YES");
    settle();
    EXPECT_EQ(store.accessAsked, available);
    const std::vector<std::string> serviceReads{"HKQuantityTypeIdentifierStepCount",
                                                "HKCategoryTypeIdentifierSleepAnalysis",
                                                "HKActivitySummaryTypeIdentifier"};
    EXPECT_EQ(store.readTypesAsked, available ? serviceReads : std::vector<std::string>{});
  }
  setHealthDataSyncFactory(nullptr);
  platform::HealthStoreContents::shared().reset();
}

TEST_F(HomeViewControllerTest, SideMenuOpensWithoutAnimationAndIsStoredOpen) {
  replyTasks(week());
  auto home = showHome();
  ASSERT_TRUE(driver.tap("#sideMenuBtn"));
  settle();
  EXPECT_TRUE(UserDefaults::standard().boolForKey(SessionKey::sideBarOpen));
  EXPECT_TRUE(std::dynamic_pointer_cast<SideBarViewController>(navigation->presentedViewController()));
}

}  // namespace
}  // namespace app
