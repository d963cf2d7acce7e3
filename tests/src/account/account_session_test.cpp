// A participant walks the account and settings through the program's script host, with the test
// back end answering; each step's screen is kept as a picture.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "platform/foundation/user_defaults.h"
#include "platform/ui/hosts/application_main.h"
#include "platform/media/camera_feed.h"
#include "src/gallery/gallery_scenes.h"
#include "src/signin/signin_scenes.h"
#include "tests/src/account/account_screen_test.h"
#include "tests/support/snapshot_folder.h"

namespace app {
namespace {

using testing::HasSubstr;
using testing::Not;
using testing_support::ScriptedReply;

// Runs whole screens by writing a command script, starting the application on it and then checking
// what was left behind. A test first sets the stored defaults and the back end's replies, since
// nothing can be changed once the script is running. runOn then builds the scene, writes the
// script and blocks until the program ends. After that the test reads the printed screens through
// screenAfter, the requests the back end received and the stored defaults. The path made by
// picture ties the two halves together, because the same snapshot command stands in the script and
// in the later lookup.
class AccountSessionTest : public AccountScreenTest {
 protected:
  // Gives the same path for the same step, which the checks rely on when they repeat a snapshot
  // command to find its screen. Step "1-settings" becomes "account-1-settings". The step numbers
  // run on across the tests (1 to 9, 12, then 10 and 11), so no two tests use the same picture
  // name.
  std::string picture(const std::string& step) {
    return testing_support::snapshotPath(dataFolder(), "account-" + step).string();
  }
  // Starts the program on a navigation stack whose root is the scene, its bar hidden as the app
  // keeps it, and runs the commands.
  int runOn(const std::string& storyboard, const std::string& identifier, const std::string& commands) {
    // Signing out lands on the app's own sign-in screen, not a double.
    registerSignInScenes();
    // The names are captured by copy, so the scene's builder does not depend on runOn's parameters
    // still being alive when it is called.
    platform::UIStoryboard::registerScene("Main", "AccountSession", [storyboard, identifier] {
      auto navigation = platform::UINavigationController::withRoot(
          platform::UIStoryboard::named(storyboard)->instantiateViewController(identifier));
      navigation->setNavigationBarHidden(true, false);
      return navigation;
    });
    // Has to come before UIApplicationMain, which opens the program on the initial scene.
    platform::UIStoryboard::setInitialScene("Main", "AccountSession");
    const auto script = (dataFolder() / "session.txt").string();
    // The stream is a temporary that is destroyed at the end of this statement, so the script is
    // flushed and closed before the program opens it. A named stream could still hold unwritten
    // commands at that point.
    std::ofstream(script) << commands;
    // The program reads and writes the fixture's own streams, so its output can be examined after
    // it returns. The tests expect an exit code of 0 and print both streams otherwise.
    return platform::UIApplicationMain({"velm-qir", "--script", script}, nullptr,
                                       platform::HostStreams{input, output, errors});
  }
};

// One run carries its state from step to step: the profile edit, then the schedule, then the
// withdrawal. The withdrawal has to stay last because it ends the session that the other steps
// need.
TEST_F(AccountSessionTest, SettingsProfileScheduleAndWithdrawal) {
  auto& defaults = platform::UserDefaults::standard();
  defaults.set(true, SessionKey::pushEnabled);
  defaults.set(true, SessionKey::emailEnabled);
  defaults.set(std::string(""), SessionKey::imageURL);
  backEnd.reply("POST", "users/editPatient/7",
                ScriptedReply(200, R"({"data":{"id":7,"firstName":"Alex","lastName":"Morgan Lee","roles":[],
                                       "email":"alex@example.org","authToken":"token-1"}})"));
  // The stored zone is UTC and the script picks Europe/Berlin, so the zone checked in the saved
  // request can only come from that choice. The 08:30 is the text the script waits for before it
  // takes the picture.
  backEnd.reply("GET", "notifications/getNotificationSchedule",
                ScriptedReply(200, R"({"data":{"id":5,"startTime":"08:30","endTime":"18:00","timezone":"UTC",
                                       "type":"CUSTOM"}})"));
  backEnd.reply("POST", "notifications/addNotificationSchedule",
                ScriptedReply(200, R"({"data":{"isSuccess":true,"responseMessage":"Notification schedule saved"}})"));
  // With isSuccess true the form gives way to the sign-in screen; with false it would stay open
  // and the wait for LoginViewController would fail.
  backEnd.reply("POST", "users/withdrawalAccount",
                ScriptedReply(200, R"({"data":{"isSuccess":true,"responseMessage":"Withdrawn"}})"));

  // Each command is one line, so an argument may hold spaces, as "Moving abroad" does. The waits
  // stand where a reply or a new screen must arrive first. Tapping the new password field opens
  // the rule panel, which is pictured and then hidden before Save. Drawing the signature turns
  // scrolling off, so Done must be tapped before the form can scroll down to Submit.
  ASSERT_EQ(runOn("Settings", "SettingsViewController",
                  "wait-for Invitation to Future Studies\n"
                  "snapshot " +
                      picture("1-settings") +
                      "\n"
                      "tap My Account\n"
                      "snapshot " +
                      picture("2-account") +
                      "\n"
                      "tap #editBtn\n"
                      "alert OK\n"
                      "tap #mPhotoButton\n"
                      "alert Gallery\n"
                      "wait-for #photoLibraryGrid\n"
                      "tap #libraryPhoto2\n"
                      "wait-for #mNewPasswordTextField\n"
                      "tap #mNewPasswordTextField\n"
                      "snapshot " +
                      picture("3-editing") +
                      "\n"
                      "tap #mHideInfoViewButton\n"
                      "tap #mSaveButton\n"
                      "wait-for Profile Updated successfully\n"
                      "snapshot " +
                      picture("4-saved") +
                      "\n"
                      "alert OK\n"
                      "tap #backBtn\n"
                      "tap Choose when notifications may arrive\n"
                      "wait-for 08:30\n"
                      "snapshot " +
                      picture("5-schedule") +
                      "\n"
                      "tap #timeZoneBtn\n"
                      "type #timeZoneSearchField Berlin\n"
                      "snapshot " +
                      picture("6-time-zones") +
                      "\n"
                      "tap Europe/Berlin\n"
                      "wait-for #saveBtn\n"
                      "tap #saveBtn\n"
                      "wait-for Notification schedule saved\n"
                      "snapshot " +
                      picture("7-schedule-saved") +
                      "\n"
                      "alert OK\n"
                      "tap My Account\n"
                      "tap #deactivateBtn\n"
                      "type #reasonTextView Moving abroad\n"
                      "draw #signatureView\n"
                      "wait-for I, Alex Morgan Lee want to end\n"
                      "snapshot " +
                      picture("8-withdrawal") +
                      "\n"
                      "tap #doneBtn\n"
                      "scroll #scrollView bottom\n"
                      "tap #submitBtn\n"
                      "wait-for LoginViewController\n"
                      "snapshot " +
                      picture("9-signed-out") + "\n"),
            0)
      << errors.str() << output.str();

  EXPECT_THAT(screenAfter("snapshot " + picture("1-settings")), HasSubstr("Invitation to Future Studies"));
  EXPECT_THAT(screenAfter("snapshot " + picture("2-account")), HasSubstr("alex@example.org"));
  EXPECT_THAT(screenAfter("snapshot " + picture("3-editing")), HasSubstr("Password must be a minimum of 8"));
  EXPECT_THAT(screenAfter("snapshot " + picture("4-saved")), HasSubstr("Profile Updated successfully"));
  EXPECT_THAT(screenAfter("snapshot " + picture("5-schedule")), HasSubstr("08:30"));
  EXPECT_THAT(screenAfter("snapshot " + picture("6-time-zones")), HasSubstr("Europe/Berlin"));
  EXPECT_THAT(screenAfter("snapshot " + picture("7-schedule-saved")), HasSubstr("Notification schedule saved"));
  EXPECT_THAT(screenAfter("snapshot " + picture("8-withdrawal")), HasSubstr("I, Alex Morgan Lee want to end"));
  EXPECT_THAT(screenAfter("snapshot " + picture("9-signed-out")), HasSubstr("LoginViewController"));
  // The match is case-sensitive and looks for any trace of the withdrawal form, which must not
  // remain behind the sign-in screen.
  EXPECT_THAT(screenAfter("snapshot " + picture("9-signed-out")), Not(HasSubstr("Withdraw")));

  const auto edits = requestsTo("/api/users/editPatient/7");
  // An assertion rather than an expectation, because edits[0] is read next and an empty list would
  // have no such element.
  ASSERT_EQ(edits.size(), 1u);
  const auto file =
      std::find_if(edits[0].parts.begin(), edits[0].parts.end(), [](const auto& part) { return part.name == "file"; });
  ASSERT_NE(file, edits[0].parts.end());
  // Finding the part is not enough: a save without a chosen photograph also sends a "file" part,
  // with empty content.
  EXPECT_FALSE(file->content.empty()) << "the photo went with the edit";
  const auto saves = requestsTo("/api/notifications/addNotificationSchedule");
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0].json->at("timezone"), "Europe/Berlin");
  const auto withdrawals = requestsTo("/api/users/withdrawalAccount");
  ASSERT_EQ(withdrawals.size(), 1u);
  EXPECT_EQ(withdrawals[0].json->at("reason"), "Moving abroad");
  EXPECT_TRUE(std::filesystem::exists(picture("9-signed-out")));
}

// A switch's reply is lost after the back end stored it: the switches are read again and show what
// the back end holds, here also the push notifications this phone had not heard were on, and the
// switch they show stored is told as updated.
TEST_F(AccountSessionTest, ASwitchWhoseReplyWasLostShowsWhatTheBackEndHolds) {
  // Both switches start opposite to what the read returns. Email could also be off because of the
  // tap, but push can turn on only through the read.
  platform::UserDefaults::standard().set(true, SessionKey::emailEnabled);
  platform::UserDefaults::standard().set(false, SessionKey::pushEnabled);
  backEnd.reply("POST", "users/updateAccountSettings", ScriptedReply().closedWithoutReply());
  backEnd.reply("POST", "users/getAccountSettingData",
                ScriptedReply(200, R"({"data":{"emailEnabled":false,"studyInviteEnabled":false,"pushEnabled":true}})"));
  ASSERT_EQ(runOn("Settings", "SettingsViewController",
                  "wait-for Invitation to Future Studies\n"
                  "tap #emailNotifications\n"
                  "alert Yes\n"
                  "wait-for Settings updated successfully\n"
                  "alert OK\n"
                  "wait-for Choose when notifications may arrive\n"
                  "snapshot " +
                      picture("12-switch-read-again") + "\n"),
            0)
      << errors.str() << output.str();
  const auto shown = screenAfter("snapshot " + picture("12-switch-read-again"));
  EXPECT_THAT(shown, HasSubstr("#emailNotifications off"));
  EXPECT_THAT(shown, HasSubstr("#pushNotifications on"));
  // One lost reply leads to exactly one read.
  EXPECT_EQ(requestsTo("/api/users/getAccountSettingData").size(), 1u);
  // The stored defaults must follow the read as well as the screen, or the old values would show
  // at the next opening.
  EXPECT_FALSE(platform::UserDefaults::standard().boolForKey(SessionKey::emailEnabled));
  EXPECT_TRUE(platform::UserDefaults::standard().boolForKey(SessionKey::pushEnabled));
}

TEST_F(AccountSessionTest, TheScreeningAnswersAndTheirPhotographs) {
  // The list mixes two kinds of entry: three questions with answers, then one that holds only the
  // photographs. The file names and their descriptions are parallel lists, here with one item
  // each.
  backEnd.reply("POST", "study/reviewStudy", ScriptedReply(200, R"({"data":[
                    {"question":"How long have you had eczema?","answer":"Since childhood"},
                    {"question":"Which areas are affected most often?","answer":"Inner elbows, the backs of the knees and the neck"},
                    {"question":"Do you use a moisturiser every day?","answer":"Yes"},
                    {"studyImages":[{"id":21,"imageUrl":"screening","lastModifiedDate":"2024-01-02",
                                     "lastModifiedBy":"7","description":"Screening","userId":7,"studyId":3,
                                     "imageType":"SCREENING","filename":["elbows.png"],
                                     "fileDescription":["Inner elbows"],"count":1}]}]})"));
  // A real encoded picture of 640 by 480, so the reply holds bytes that can be decoded as the type
  // it states.
  const auto photograph = platform::UIImage::withCGImage(platform::generatedCameraFrame(640, 480))->pngData();
  backEnd.reply("GET", "study/getImage", ScriptedReply(200, platform::stringFromData(photograph)).typed("image/png"));
  // The photographs open on the gallery's own screen, not a double.
  registerGalleryScenes();
  ASSERT_EQ(runOn("Settings", "ProfileQuestViewController",
                  "wait-for Inner elbows, the backs of the knees and the neck\n"
                  "snapshot " +
                      picture("10-screening") +
                      "\n"
                      "tap PHOTOS\n"
                      "wait-for Inner elbows\n"
                      "snapshot " +
                      picture("11-photographs") + "\n"),
            0)
      << errors.str() << output.str();
  const auto review = screenAfter("snapshot " + picture("10-screening"));
  // The numbers "1." and "3." mark the first and last of the three questions.
  EXPECT_THAT(review, HasSubstr("1."));
  EXPECT_THAT(review, HasSubstr("Inner elbows, the backs of the knees and the neck"));
  EXPECT_THAT(review, HasSubstr("3."));
  const auto photographs = screenAfter("snapshot " + picture("11-photographs"));
  // The screen's name is checked too, since "Inner elbows" also begins an answer on the screen
  // before.
  EXPECT_THAT(photographs, HasSubstr("ProfilePhotosViewController"));
  EXPECT_THAT(photographs, HasSubstr("Inner elbows"));
  // The single file name in the reply leads to a single image request.
  ASSERT_EQ(requestsTo("/api/study/getImage").size(), 1u);
}

}  // namespace
}  // namespace app
