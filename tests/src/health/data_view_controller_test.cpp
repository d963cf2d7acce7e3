/*
 * Drives the health data tab through its visible rows and checks what reaches the back end. Four
 * rows open other screens, while the sync row reads the days already held, queries the health
 * store, uploads and ends in an alert. The table is disabled while a sync runs, and the tests
 * check that it works again after success and after the failures tried here. The clock, the
 * store's contents and the scripted replies are shared through the fixture, so they are set up
 * before the tap.
 */
#include "src/health/data_view_controller.h"

#include <algorithm>

#include "platform/net/reachability.h"
#include "platform/ui/application.h"
#include "src/health/health_scenes.h"
#include "tests/src/health/health_screen_test.h"

namespace app {
namespace {

using platform::HealthStoreContents;

// Fixture that opens the tab with doubles registered for the screens its rows lead to, so a test
// can check which scene opened without running that screen's own requests.
class DataTabTest : public HealthScreenTest {
 protected:
  void SetUp() override {
    HealthScreenTest::SetUp();
    // The doubles must be registered before the tab is shown and its rows are tapped.
    for (const char* scene : {"PhysicalActivityViewController", "SleepMeasureViewController",
                              "EnvironmentalFactorsViewController"}) {
      registerDouble("Main", scene);
    }
    registerDouble("Lab", "LabDataListViewController");
    // Sets the schemes the application agrees to open. The test of the empty store later looks at
    // the URLs that were opened.
    platform::UIApplication::shared().setOpenableSchemes({"http", "https", "app-prefs"});
    screen = showScene<DataViewController>("DataViewController");
  }
  bool tableWorks() const { return screen->dataTableView->isUserInteractionEnabled(); }
  // Starts a sync and checks at once that the table is blocked, which keeps a second tap from
  // starting another sync. It suits only syncs that get past the network check.
  void tapSync() {
    ASSERT_TRUE(driver.tap("Sync Data"));
    EXPECT_FALSE(tableWorks()) << "the table waits for the sync";
  }

  std::shared_ptr<DataViewController> screen;
};

TEST_F(DataTabTest, ShowsItsFiveRowsAndSendsNothing) {
  const auto texts = driver.visibleTexts();
  for (const char* row : {"Physical Activity", "Sleep Measures", "Environmental Factors", "Sync Data", "Lab Results"}) {
    EXPECT_NE(std::find(texts.begin(), texts.end(), row), texts.end()) << row;
  }
  // Pending work is allowed to finish first, so a request sent a little after opening would be
  // caught too.
  settle();
  EXPECT_TRUE(backEnd.requests().empty());
  // Opening the tab already asks for access to the health store, before a sync is requested.
  EXPECT_TRUE(HealthStoreContents::shared().accessAsked);
}

TEST_F(DataTabTest, RowsOpenTheirScreens) {
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"Physical Activity", "PhysicalActivityViewController"},
      {"Sleep Measures", "SleepMeasureViewController"},
      {"Environmental Factors", "EnvironmentalFactorsViewController"},
      {"Lab Results", "LabDataListViewController"}};
  for (const auto& [row, scene] : rows) {
    ASSERT_TRUE(driver.tap(row));
    settle();
    EXPECT_EQ(topScreen(), scene);
    // Each scene is popped again, because the next row can be tapped only when the tab is back on
    // top.
    navigation->popViewController(false);
    settle();
  }
}

TEST_F(DataTabTest, SyncUploadsTheMonthAndReportsSuccess) {
  // The store holds more days than the upload is expected to cover, so the test also shows that
  // the sync limits its range.
  fillDays(40, 0);
  replyToUploads();
  tapSync();
  EXPECT_EQ(alertTitle(), "Success");
  EXPECT_EQ(driver.alert()->message, "Data Saved Successfully");
  EXPECT_TRUE(tableWorks());
  ASSERT_EQ(uploads().size(), 1u);
  const auto dates = uploadedDates(uploads()[0]);
  // Index 30 is today, 2024-03-08, so thirty days come before it and one after it, which makes 32.
  ASSERT_EQ(dates.size(), 32u);
  EXPECT_EQ(dates[30], "2024-03-08") << "the manual sync includes today";
}

// Days a phone in UTC sent, from 2024-01-15: in New York the sync sends them all again, from the
// day on which the first one's night began here, named with the zone that split them now.
TEST_F(DataTabTest, SyncInAnotherZoneSendsAgainEveryDayTheBackEndHoldsFromTheFirst) {
  // The back end holds two days split in UTC. The earlier one, 2024-01-15, decides how far back
  // the sync reaches, much further than the usual month.
  holdDays({{{"date", "2024-01-15"}, {"timezone", "UTC"}}, {{"date", "2024-03-07"}, {"timezone", "UTC"}}});
  fillDays(1, 0);
  replyToUploads();
  // The zone changes after the held days and the store are set up and before the tap, so the sync
  // meets days that were split under another zone.
  moveThePhoneTo("America/New_York");
  tapSync();
  EXPECT_EQ(alertTitle(), "Success");
  const auto sent = uploads();
  ASSERT_EQ(sent.size(), 1u);
  const auto dates = uploadedDates(sent[0]);
  EXPECT_EQ(dates.front(), "2024-01-14") << "18:00 in UTC the evening before is 13:00 here";
  EXPECT_EQ(dates.back(), "2024-03-09");
  // The zone is sent once as a header for the whole upload.
  EXPECT_EQ(sent[0].headers.value(healthZoneHeader), "America/New_York");
  for (const auto& day : *sent[0].json) EXPECT_FALSE(day.contains("timezone")) << "the zone is no member of a day";
}

TEST_F(DataTabTest, UploadFailuresAreToldAndTheTableWorksAgain) {
  struct Case {
    int status;
    std::string body;
    std::string title;
    std::string message;
  };
  // A reason given by the server is shown as it stands, whether it comes as responseMessage or
  // inside error. A reply without one, with null data or that is not JSON gets the general text.
  const std::vector<Case> cases = {
      {200, R"({"data":{"isSuccess":false,"responseMessage":"Study closed"}})", "Failed", "Study closed"},
      {500, R"({"data":{"isSuccess":false}})", "Failed", "Something went wrong"},
      {200, R"({"data":null})", "Failed", "Something went wrong"},
      {200, "<html>", "Failed", "Something went wrong"},
      // A refusal with a reason is told in its words, never as a network fault.
      {507, R"({"error":{"code":507,"message":"Your storage is full."}})", "Failed", "Your storage is full."},
      {409, R"({"error":{"code":409,"message":"Changed since."}})", "Failed", "Changed since."},
  };
  fillDays(2, 0);
  for (const auto& test : cases) {
    // Each turn replaces the scripted reply, while the store filled before the loop serves them
    // all.
    replyToUploads(test.body, test.status);
    tapSync();
    EXPECT_EQ(alertTitle(), test.title) << test.body;
    EXPECT_EQ(driver.alert()->message.value_or(""), test.message) << test.body;
    EXPECT_TRUE(tableWorks()) << test.body;
    // The alert has to go before the next turn, or the next tap would meet the old one.
    dismissAlert();
  }
}

TEST_F(DataTabTest, UnreachableNetworkSendsNothing) {
  fillDays(2, 0);
  platform::Reachability::shared().setReachable(false);
  // Taps directly instead of through tapSync, which expects a blocked table. Here the sync ends at
  // the network check and the table stays usable.
  ASSERT_TRUE(driver.tap("Sync Data"));
  EXPECT_EQ(alertTitle(), "Please check network connection.");
  EXPECT_EQ(alertButton(), "Retry");
  EXPECT_TRUE(tableWorks());
  EXPECT_TRUE(backEnd.requests().empty());
}

// The read of the days held (the list of health days) answers that the session ended elsewhere: the participant is led to
// sign in again with the back end's words, as from any screen, and nothing is sent.
TEST_F(DataTabTest, ASessionEndedElsewhereLeadsToSignInAndSendsNothing) {
  // The session starts as logged in with a token, so the cleared token below shows that the screen
  // really ended it.
  Stored::loggedIn.set(true);
  fillDays(1, 0);
  replyToUploads();
  // Set after replyToUploads so that this is the answer in force when the sync reads the held
  // days.
  backEnd.reply("GET", heldDaysPath,
                testing_support::ScriptedReply(401, R"({"error":{"code":401,"message":"Signed in on another phone."}})"));
  tapSync();
  EXPECT_EQ(alertTitle(), "Signed in on another phone.");
  EXPECT_EQ(SessionStore::accessToken(), "");
  EXPECT_TRUE(uploads().empty());
}

TEST_F(DataTabTest, AnEmptyStoreSaysSoThenOpensTheHealthSources) {
  tapSync();
  // The sync ends after the store's queries have come back empty, so the test waits for the table
  // before it looks at the alert.
  ASSERT_TRUE(testing_support::waitOnMainLoop([&] { return tableWorks(); }));
  EXPECT_EQ(alertTitle(), DataViewController::nothingToSyncText);
  EXPECT_TRUE(platform::UIApplication::shared().openedURLs().empty()) << "not before the participant read it";
  dismissAlert();
  EXPECT_EQ(platform::UIApplication::shared().openedURLs(), std::vector<std::string>{DataViewController::healthSourcesURL});
  EXPECT_TRUE(uploads().empty());
}

TEST_F(DataTabTest, ASyncThatCannotReadEndsWithAMessage) {
  // With this answer the store's queries do not return, so the sync can end only through its time
  // limit.
  HealthStoreContents::shared().answer = HealthStoreContents::Answer::never;
  tapSync();
  // Real time passes here but the test clock stands still, so the sync must still be waiting.
  platform::RunLoop::main().runFor(0.05);
  EXPECT_FALSE(tableWorks());
  // The limit counts from the store's first query, once the days held have been read.
  ASSERT_TRUE(testing_support::waitOnMainLoop([&] {
    // The test cannot tell when the first query begins, so the clock moves a whole limit at every
    // check. A step made too early does no harm, because a later one follows.
    clock->advance(ZoredaZovUzerevovService::queryTimeLimit);
    return driver.currentAlert() != nullptr;
  }));
  EXPECT_EQ(alertTitle(), ZoredaZovUzerevovService::readFailedText);
  EXPECT_TRUE(tableWorks());

  dismissAlert();
  // An error from the store gives the same text as a timeout. This second sync also shows that the
  // first failure left nothing behind that blocks a new one.
  HealthStoreContents::shared().answer = HealthStoreContents::Answer::withError;
  tapSync();
  EXPECT_EQ(alertTitle(), ZoredaZovUzerevovService::readFailedText);
  EXPECT_TRUE(tableWorks());
}

TEST_F(DataTabTest, HeaderShowsTheStoredNameAndTheMenuOpens) {
  EXPECT_EQ(screen->header.participant.usernameLbl->text().value_or(""), "") << "no stored name leaves the header as built";
  platform::UserDefaults::standard().set("Ana", SessionKey::userName);
  platform::UserDefaults::standard().set("", SessionKey::imageURL);
  // The header reads the stored name when it is set up, so it is set up again after the name has
  // been stored.
  screen->setUpHeader();
  EXPECT_EQ(screen->header.participant.usernameLbl->text(), "Ana");

  ASSERT_TRUE(driver.tap("#navButton"));
  settle();
  // Opening the menu does two things: it stores the flag that the side bar is open and presents
  // the side bar from the navigation controller.
  EXPECT_TRUE(platform::UserDefaults::standard().boolForKey(SessionKey::sideBarOpen));
  EXPECT_TRUE(std::dynamic_pointer_cast<SideBarViewController>(navigation->presentedViewController()));
}

}  // namespace
}  // namespace app
