/*
 * Drives the notification schedule screen against a scripted back end and checks what the user
 * sees and what is sent. A test scripts the replies for the load and save routes first, since
 * opening the screen starts the load, then waits for the reply before touching the form. Taps and
 * typing go through the driver, while results are read from the screen's own views, the current
 * alert and the recorded requests. The cases cover a first schedule, a stored one, lost replies, a
 * load still running or failed, and no network.
 */
#include "src/account/notification_setting_view_controller.h"

#include <gmock/gmock.h>

#include "platform/foundation/calendar.h"
#include "platform/net/reachability.h"
#include "platform/ui/packages/time_zone_picker.h"
#include "src/base/date_helpers.h"
#include "tests/src/account/account_screen_test.h"

namespace app {
namespace {

using testing_support::ScriptedReply;

// Both routes are written without the "/api/" prefix: replies are scripted under the bare route,
// but recorded requests are looked up with the prefix added.
constexpr const char* loadRoute = "notifications/getNotificationSchedule";
constexpr const char* saveRoute = "notifications/addNotificationSchedule";

class ScheduleTest : public AccountScreenTest {
 protected:
  // Returns without waiting for the load, so a test can act while it is still running; the others
  // call awaitReply next.
  std::shared_ptr<NotificationSettingViewController> openSchedule() {
    auto screen = pushScreen<NotificationSettingViewController>("Settings", "NotificationSettingViewController");
    return screen;
  }
  // Picks the zone in the picker as a participant does: search, then the row.
  void pickZone(const std::string& search, const std::string& identifier) {
    tap("#timeZoneBtn");
    // A failed ASSERT leaves only this helper, not the calling test, which then goes on with the
    // earlier zone.
    ASSERT_TRUE(driver.type("#timeZoneSearchField", search));
    // The list has to catch up with the search text before the row is tapped by its identifier.
    settle();
    tap(identifier);
  }
  std::vector<testing_support::ReceivedRequest> saves() const { return requestsTo(std::string("/api/") + saveRoute); }
};

TEST_F(ScheduleTest, AFirstScheduleIsSavedAllDayInThePickedZone) {
  // The HTTP status is 200 and the 404 sits in the body, so the screen must read the error object
  // to learn that no schedule exists.
  backEnd.reply("GET", loadRoute, ScriptedReply(200, R"({"error":{"code":404,"message":"No schedule"}})"));
  backEnd.reply("POST", saveRoute,
                ScriptedReply(200, R"({"data":{"isSuccess":true,"responseMessage":"Schedule saved"}})"));
  auto screen = openSchedule();
  awaitReply(*screen);
  EXPECT_EQ(driver.currentAlert(), nullptr) << "a missing schedule is no failure the participant is told";
  tap("#saveBtn");
  EXPECT_EQ(alertTitle(), "Please select timezone first.");
  dismissAlert();

  pickZone("berl", "Europe/Berlin");
  EXPECT_EQ(screen->timeZoneTextField->text(), "Europe/Berlin");
  EXPECT_EQ(screen->presentedViewController(), nullptr) << "the picker is dismissed";
  tap("#saveBtn");
  awaitReply(*screen);
  EXPECT_EQ(alertTitle(), "Schedule saved");
  const auto sent = saves();
  ASSERT_EQ(sent.size(), 1u);
  // The whole body is compared, so an extra or missing key fails too. With nothing stored the id
  // goes out as the string "0", and an all-day window carries empty dates.
  EXPECT_EQ(*sent[0].json,
            (nlohmann::json{
                {"id", "0"}, {"timezone", "Europe/Berlin"}, {"startDate", ""}, {"endDate", ""}, {"type", "ALL_DAY"}}));
  tapAlertButton("OK");
  EXPECT_EQ(topScreen(), "Root") << "OK closes the screen";
}

// A save whose reply never came leaves the form as the participant set it and is told it may have
// been saved, never failed, where the stored window read after it fails; Save reads again before it
// sends: the window stored is not the one sent, so it goes again under the same key, as it went. Its
// reply lost too, the read after it shows the window sent: told saved.
TEST_F(ScheduleTest, AfterALostSaveTheStoredWindowIsReadBeforeItGoesAgain) {
  const auto stored = [](const char* zone) {
    return ScriptedReply(200, std::string(R"({"data":{"id":5,"timezone":")") + zone + R"(","type":"ALL_DAY"}})");
  };
  // Used in order: the first UTC fills the form, the 502 fails the read after the first lost save,
  // the second UTC is read before the resend, and Berlin is read after the second lost save.
  backEnd.replyInTurn("GET", loadRoute, {stored("UTC"), ScriptedReply(502, "Bad gateway"), stored("UTC"),
                                         stored("Europe/Berlin")});
  backEnd.reply("POST", saveRoute, ScriptedReply().closedWithoutReply());
  auto screen = openSchedule();
  awaitReply(*screen);
  pickZone("berl", "Europe/Berlin");
  tap("#saveBtn");
  // One tap on Save leads to a save and a further read, so the wait is for the alert that ends the
  // chain, not for a single reply.
  EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return driver.currentAlert() != nullptr; }));
  EXPECT_EQ(alertTitle(), "Your notification schedule may have been saved");
  EXPECT_EQ(alertButton(), "OK");
  dismissAlert();
  EXPECT_EQ(screen->timeZoneTextField->text(), "Europe/Berlin") << "the form keeps the choice";
  tap("#saveBtn");
  EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return driver.currentAlert() != nullptr; }));
  EXPECT_EQ(alertTitle(), "Notification schedule saved successfully");
  const auto sent = saves();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].json, sent[0].json);
  // Checked on its own because two absent keys would also compare equal on the next line.
  EXPECT_TRUE(sent[0].headers.value("Idempotency-Key"));
  EXPECT_EQ(sent[1].headers.value("Idempotency-Key"), sent[0].headers.value("Idempotency-Key"));
  EXPECT_EQ(requestsTo(std::string("/api/") + loadRoute).size(), 4u) << "a read before each thing told or sent";
}

TEST_F(ScheduleTest, ThePickerClosedWithCancelKeepsTheEarlierZone) {
  backEnd.reply("GET", loadRoute, ScriptedReply(200, R"({"data":{"id":5,"timezone":"UTC","type":"ALL_DAY"}})"));
  backEnd.reply("POST", saveRoute, ScriptedReply(200, R"({"data":{"isSuccess":true,"responseMessage":"Saved"}})"));
  auto screen = openSchedule();
  awaitReply(*screen);
  // Berlin differs from the loaded UTC, so falling back to the stored zone on Cancel would show up
  // as a failure.
  pickZone("berl", "Europe/Berlin");
  // Both ways out of the picker are tried, each after a search was typed but no row chosen.
  for (const char* close : {"tap", "back"}) {
    tap("#timeZoneBtn");
    ASSERT_TRUE(driver.type("#timeZoneSearchField", "tokyo"));
    settle();
    ASSERT_TRUE(std::string(close) == "tap" ? driver.tap("Cancel") : driver.goBack()) << close;
    settle();
    EXPECT_EQ(screen->presentedViewController(), nullptr) << close;
    EXPECT_EQ(screen->timeZoneTextField->text(), "Europe/Berlin") << close;
  }
  tap("#saveBtn");
  awaitReply(*screen);
  ASSERT_EQ(saves().size(), 1u);
  EXPECT_EQ(saves()[0].json->at("timezone"), "Europe/Berlin");
}

// Each choice is a card: a touch on its caption or at its far edge chooses it, not only one on
// its circle.
TEST_F(ScheduleTest, ATouchAnywhereOnAChoiceCardChoosesIt) {
  backEnd.reply("GET", loadRoute, ScriptedReply(200, R"({"error":{"code":404,"message":"No schedule"}})"));
  auto screen = openSchedule();
  awaitReply(*screen);
  // The time range must start hidden, or its showing after the tap would prove nothing.
  ASSERT_TRUE(screen->timeRangeView->isHidden());
  const auto tapped = driver.tap("Custom");
  ASSERT_TRUE(tapped) << tapped.error();
  EXPECT_FALSE(screen->timeRangeView->isHidden()) << "the caption chose Custom";

  const auto& card = *screen->allDaySelectionView;
  // The point lies 3 units inside the bottom right corner: a card of 300 by 60 gives (297, 57). It
  // is converted to window coordinates because the hit test starts at the window.
  const platform::CGPoint farEdge = card.convert(platform::CGPoint{card.bounds().width() - 3, card.bounds().height() - 3},
                                                 screen->view()->window().get());
  std::shared_ptr<platform::UIView> touched = screen->view()->window()->hitTest(farEdge);
  while (touched && !std::dynamic_pointer_cast<platform::UIControl>(touched)) touched = touched->superview();
  // If no control is found on the way up, touched is null and the test stops here, before the cast
  // below is used.
  ASSERT_EQ(touched, screen->allDayBtn) << "the card's edge takes the touch for All Day";
  std::static_pointer_cast<platform::UIControl>(touched)->simulateTap();
  settle();
  EXPECT_TRUE(screen->timeRangeView->isHidden()) << "All Day chosen";
}

TEST_F(ScheduleTest, AStoredCustomWindowIsShownAndBoundsTheEndTime) {
  backEnd.reply("GET", loadRoute, ScriptedReply(200, R"({"data":{"id":5,"startTime":"08:30","endTime":"18:00",
                                                           "timezone":"UTC","type":"CUSTOM"}})"));
  // A refusal without a message, so the alert has to fall back on the screen's own text.
  backEnd.reply("POST", saveRoute, ScriptedReply(200, R"({"data":{"isSuccess":false}})"));
  auto screen = openSchedule();
  awaitReply(*screen);
  EXPECT_FALSE(screen->timeRangeView->isHidden());
  EXPECT_EQ(screen->fromTimeBtn->title(platform::UIControlStateNormal), "08:30");
  EXPECT_EQ(screen->toTimeBtn->title(platform::UIControlStateNormal), "18:00");

  tap("#toTimeBtn");
  const auto today = platform::Calendar::current().startOfDay(platform::Date::now());
  // 8.5 * 3600 is 30600 seconds after the start of the day, which is 08:30.
  EXPECT_EQ(screen->timePicker->minimumDate(), today.addingTimeInterval(8.5 * 3600))
      << "an end before the loaded start cannot be picked";
  tap("#cancelBtn");

  tap("#saveBtn");
  awaitReply(*screen);
  EXPECT_EQ(alertTitle(), "Something went wrong, please try again.");
  EXPECT_EQ(alertButton(), "Ok");
  dismissAlert();
  const auto sent = saves();
  ASSERT_EQ(sent.size(), 1u);
  // The id was loaded as the number 5 and goes back as a string.
  EXPECT_EQ(sent[0].json->at("id"), "5");
  const std::string day = dateToString(today, "yyyy-MM-dd");
  EXPECT_EQ(sent[0].json->at("startDate"), day + "T08:30:00");
  EXPECT_EQ(sent[0].json->at("endDate"), day + "T18:00:00") << "the loaded end is on the start's day";
  EXPECT_EQ(sent[0].json->at("type"), "CUSTOM");
  EXPECT_EQ(topScreen(), "NotificationSettingViewController");
}

TEST_F(ScheduleTest, SaveWaitsForTheLoadAndIsRefusedAfterATransportFailure) {
  // The delay keeps the load running long enough for Save to be tried before the reply arrives.
  backEnd.reply("GET", loadRoute, ScriptedReply(200, R"({"data":{"id":5,"timezone":"UTC"}})").delayedBy(0.5));
  auto screen = openSchedule();
  // The loader takes a finger's touch while the schedule loads; Save's own guard still answers.
  EXPECT_EQ(driver.tap("#saveBtn").error(), "The view with identifier \"saveBtn\" is covered by ProgressHUD");
  // Called directly because the covered button cannot be tapped, which leaves the guard inside the
  // method to be tested.
  screen->validateAndSaveSchedule();
  settle();
  EXPECT_EQ(alertTitle(), scheduleStillLoadingText);
  dismissAlert();
  awaitReply(*screen);
  EXPECT_EQ(screen->timeZoneTextField->text(), "UTC");

  // The loaded screen is removed so that the next one starts with no schedule read.
  navigation->popViewController(false);
  settle();
  // Here the connection fails, unlike the 404 body of a missing schedule, after which saving is
  // allowed.
  backEnd.reply("GET", loadRoute, ScriptedReply(200, R"({"data":{"id":5}})").droppedAfter(0));
  auto failed = openSchedule();
  awaitReply(*failed);
  EXPECT_EQ(driver.currentAlert(), nullptr);
  tap("#saveBtn");
  EXPECT_EQ(alertTitle(), scheduleNotLoadedText);
  dismissAlert();
  EXPECT_TRUE(saves().empty()) << "a stored schedule is never overwritten by one the screen could not read";
}

TEST_F(ScheduleTest, WithoutNetworkTheLoadSaysSo) {
  // Set before the screen opens, since the load starts with it.
  platform::Reachability::shared().setReachable(false);
  auto screen = openSchedule();
  EXPECT_EQ(alertTitle(), "Please check network connection.");
  EXPECT_EQ(alertButton(), "Retry");
  dismissAlert();
  // The loader must not stay up when the load ends without a network, as it would cover the form.
  EXPECT_TRUE(platform::ProgressHUD::allHUDs(*screen->view()).empty());
}

}  // namespace
}  // namespace app
