// A participant walks the medication list and the study-drug log through the program's script
// host, with the test back end answering; each step's screen is kept as a picture.
#include <gmock/gmock.h>

#include <filesystem>
#include <map>
#include <set>

#include "platform/foundation/calendar.h"
#include "platform/foundation/timer.h"
#include "platform/ui/controls/date_picker.h"
#include "platform/ui/driver/screen_driver.h"
#include "platform/ui/hosts/application_main.h"
#include "tests/src/medications/medications_screen_test.h"
#include "tests/support/snapshot_folder.h"

namespace app {
namespace {

using testing::HasSubstr;
using testing::Not;
using testing_support::ScriptedReply;

// A test first gives the back end its replies, then starts turnWheels, then calls runOn, which
// holds the thread until the script ends. The wheels' timer therefore has to be running before
// runOn, and the printed screens, pictures and requests are looked at after it.
class MedicationsSessionTest : public MedicationsScreenTest {
 protected:
  void TearDown() override {
    // The timer repeats until it is invalidated, so it is stopped before the base fixture takes
    // its own parts down. The pointer is null in a test that never called turnWheels.
    if (wheels_) wheels_->invalidate();
    MedicationsScreenTest::TearDown();
  }
  // The path is part of the snapshot command and is built again to look up that command's output,
  // so a step name must be spelled the same in both places.
  std::string picture(const std::string& step) {
    return testing_support::snapshotPath(dataFolder(), "medications-" + step).string();
  }
  // Starts the program on a navigation stack whose root is the scene, its bar hidden as the app
  // keeps it, and runs the commands.
  int runOn(const std::string& identifier, const std::string& commands) {
    // The closure keeps its own copy of the identifier, because the storyboard registry holds it
    // and runs it later to build the scene.
    platform::UIStoryboard::registerScene("Main", "MedicationsSession", [identifier] {
      auto navigation = platform::UINavigationController::withRoot(
          platform::UIStoryboard::named("Medications")->instantiateViewController(identifier));
      navigation->setNavigationBarHidden(true, false);
      return navigation;
    });
    // This must name the scene registered above, and must come before the program starts, since
    // the program opens on it.
    platform::UIStoryboard::setInitialScene("Main", "MedicationsSession");
    const auto script = (dataFolder() / "session.txt").string();
    // The stream is a temporary, so it is flushed and closed at the end of this statement. A named
    // stream still open here could leave the host reading an empty or cut-off script.
    std::ofstream(script) << commands;
    // The program's exit status is the result, 0 for a script that ran through. Its text goes to
    // the fixture's streams, which the tests print when the status is something else.
    return platform::UIApplicationMain({"velm-qir", "--script", script}, nullptr,
                                       platform::HostStreams{input, output, errors});
  }
  // The host has no command for a picker's wheels, so the participant's hand is played here:
  // each picker named in `picks` is turned once to its date while the script waits.
  void turnWheels(std::map<std::string, platform::Date> picks) {
    // The timer fires on the loop that the program runs, every 0.05 seconds, because a picker does
    // not exist until the script reaches its screen. The closure is mutable so that `done` is
    // remembered from one firing to the next, and it owns its copy of the dates because it
    // outlives this call.
    wheels_ = platform::Timer::scheduledTimer(0.05, true, [picks, done = std::set<std::string>()](platform::Timer&) mutable {
      platform::ScreenDriver driver;
      for (const auto& [identifier, date] : picks) {
        if (done.count(identifier)) continue;
        auto picker = driver.find<platform::UIDatePicker>("#" + identifier);
        // A picker not on screen yet is left for a later firing and is not an error.
        if (!picker) continue;
        (*picker)->simulatePick(date);
        // Marked after the pick, so a picker that was not found is tried again, while one already
        // turned is left alone and keeps what the screen does with it afterwards.
        done.insert(identifier);
      }
    });
  }

 private:
  // Kept so that TearDown can stop the timer; null until turnWheels is called.
  std::shared_ptr<platform::Timer> wheels_;
};

// One pass through the list: both segments, the add sheet and the questionnaire it opens, then an
// end date set on a current medicine and checked in the request that was sent.
TEST_F(MedicationsSessionTest, TheListTheAddSheetAndAnEndDate) {
  backEnd.reply("GET", "qir/medication/getMedicationTypesByUserId",
                ScriptedReply(200, R"({"data":[{"typeName":"Prescription","typeId":4},{"typeName":"Supplement","typeId":5}]})"));
  // Prednisolone is in the archived part alone, which lets the test tell the two segments apart.
  // The first start date, 1704067200000, is 1 January 2024 at 00:00 UTC and is looked for on the
  // detail screen as 01/01/2024.
  backEnd.reply("POST", "medicationAnswers/patientTakenMedicine",
                ScriptedReply(200, R"({"data":{"current":[
                    {"id":42,"medicineName":"Hydrocortisone","type":"Cream","condition":"Eczema","frequency":"Twice a day",
                     "startDate":1704067200000,"supplements":["Vitamin D3"]},
                    {"id":43,"medicineName":"Cetirizine","type":"Tablet","startDate":1706745600000}],
                    "archived":[{"medicineName":"Prednisolone","type":"Tablet"}]}})"));
  backEnd.reply("POST", "medicationAnswers/updateMedicineEndDateQirStudy",
                ScriptedReply(200, R"({"data":{"isSuccess":true,"responseMessage":"End date updated"}})"));
  const platform::Calendar calendar = platform::Calendar::current();
  // Midnight today less 172800 seconds. The date lies after the medicine's start in January 2024
  // and before today, so the limits of the end-date picker leave it as it is.
  const platform::Date twoDaysAgo = calendar.startOfDay(platform::Date::now()).addingTimeInterval(-2 * 86400);
  // The key is the picker's identifier without the "#", which turnWheels adds when it searches.
  turnWheels({{"datePicker", twoDaysAgo}});

  // A wait-for stands before the steps that need a reply or a newly opened view, such as the list
  // at the start and again after the questionnaire is left. An ASSERT is used because the checks
  // below read output that a broken run would not have printed.
  ASSERT_EQ(runOn("MedTakenViewController",
                  "wait-for Hydrocortisone\n"
                  "snapshot " + picture("1-list") + "\n"
                  "tap Archived\n"
                  "snapshot " + picture("2-archived") + "\n"
                  "tap Current\n"
                  "tap #addNewMedBtn\n"
                  "snapshot " + picture("3-add-sheet") + "\n"
                  "alert Supplement\n"
                  "tap Leave questionnaire\n"
                  "wait-for Hydrocortisone\n"
                  "tap Hydrocortisone, Cream\n"
                  "tap #editBtn\n"
                  "tap #selectEndDateBtn\n"
                  "wait-for #doneBtn\n"
                  "snapshot " + picture("4-end-date") + "\n"
                  "tap #doneBtn\n"
                  "tap #saveBtn\n"
                  "wait-for End date updated\n"
                  "snapshot " + picture("5-saved") + "\n"
                  "alert OK\n"
                  "wait-for MedTakenViewController\n"),
            0)
      << errors.str() << output.str();

  // screenAfter is given the whole command as it stood in the script, so a command changed above
  // must be changed here too.
  EXPECT_THAT(screenAfter("snapshot " + picture("1-list")), HasSubstr("Hydrocortisone"));
  // An archived medicine must not show while the Current segment is chosen.
  EXPECT_THAT(screenAfter("snapshot " + picture("1-list")), Not(HasSubstr("Prednisolone")));
  EXPECT_THAT(screenAfter("snapshot " + picture("2-archived")), HasSubstr("Prednisolone"));
  EXPECT_THAT(screenAfter("snapshot " + picture("3-add-sheet")), HasSubstr("Supplement"));
  // Choosing a type on the add sheet leads to the questionnaire, which the script then leaves
  // again.
  EXPECT_THAT(screenAfter("alert Supplement"), HasSubstr("MedicationSurveyViewController"));
  EXPECT_THAT(screenAfter("snapshot " + picture("4-end-date")), HasSubstr("Eczema"));
  // The start date from the reply's milliseconds, written month first.
  EXPECT_THAT(screenAfter("snapshot " + picture("4-end-date")), HasSubstr("01/01/2024"));
  EXPECT_THAT(screenAfter("snapshot " + picture("5-saved")), HasSubstr("End date updated"));
  EXPECT_THAT(screenAfter("alert OK"), HasSubstr("MedTakenViewController"));
  const auto requests = backEnd.requests();
  // The session sends several requests, so the update is found by its path. Recorded paths start
  // with "/api/", while those given to reply do not.
  const auto update = std::find_if(requests.begin(), requests.end(), [](const auto& request) {
    return request.path == "/api/medicationAnswers/updateMedicineEndDateQirStudy";
  });
  ASSERT_NE(update, requests.end());
  // The date travels as milliseconds in text. The seconds are made whole before they are
  // multiplied, so 1709596800 seconds would give "1709596800000" with no fraction or exponent.
  EXPECT_EQ(update->query.find("endDate")->second,
            std::to_string(static_cast<std::int64_t>(twoDaysAgo.timeIntervalSince1970()) * 1000));
  EXPECT_TRUE(std::filesystem::exists(picture("5-saved")));
}

// The dose is opened from the log, its day is set on the wheels and its time by the Now button,
// and the two values in the saved request are compared with yesterday.
TEST_F(MedicationsSessionTest, ADoseIsRecordedForAnEarlierDay) {
  // Dose 9 has no initiated date or time, so it is the one still to be recorded; dose 8 has both.
  // The start dates are 5 March 2024 at 09:30 UTC and 26 February 2024 at 08:30 UTC, which the
  // list is checked for below.
  backEnd.reply("GET", "studyDrugLog/getStudyDrugLogByPatientId",
                ScriptedReply(200, R"({"data":[
                    {"drugLogId":9,"kitNo":12,"week":3,"comments":"Week 3 dose","startDate":1709631000000},
                    {"drugLogId":8,"kitNo":11,"week":2,"comments":"Week 2 dose","startDate":1708936200000,
                     "initiatedDate":1708940000000,"initiatedTime":1708940000000,"location":"Home"}]})"));
  // The key in this reply includes the colon and the space. The text under it is what the script
  // waits for after submitting.
  backEnd.reply("POST", "studyDrugLog/updateStudyDrugLog", ScriptedReply(200, R"({"Message: ":"Drug log saved"})"));
  const platform::Calendar calendar = platform::Calendar::current();
  const platform::Date today = calendar.startOfDay(platform::Date::now());
  // Yesterday on the date wheels; "Now" then gives the time of day now, on that day.
  turnWheels({{"dateTimePicker", today.addingTimeInterval(-86400 + 12 * 3600)}});

  // The day is confirmed with Ok before Now is tapped, because Now has to take its day from the
  // date already chosen.
  ASSERT_EQ(runOn("DrugLogListingViewController",
                  "wait-for Week 3 dose\n"
                  "snapshot " + picture("6-drug-log") + "\n"
                  "tap Week 3 dose\n"
                  "snapshot " + picture("7-dose") + "\n"
                  "tap #datePickerButton\n"
                  "wait-for [Ok]\n"
                  "snapshot " + picture("8-date-picker") + "\n"
                  "alert Ok\n"
                  "tap #nowButton\n"
                  "type #locationField Home\n"
                  "type #commentsTextView Evening dose\n"
                  "snapshot " + picture("9-filled") + "\n"
                  "tap #submitButton\n"
                  "wait-for Drug log saved\n"
                  "snapshot " + picture("10-saved") + "\n"
                  "alert OK\n"
                  "wait-for DrugLogListingViewController\n"),
            0)
      << errors.str() << output.str();

  // Day 5 and day 26 come from the two start dates.
  EXPECT_THAT(screenAfter("snapshot " + picture("6-drug-log")), HasSubstr("5th"));
  EXPECT_THAT(screenAfter("snapshot " + picture("6-drug-log")), HasSubstr("26th"));
  // Each dose's scheduled time of day, in the phone's zone (UTC here).
  EXPECT_THAT(screenAfter("snapshot " + picture("6-drug-log")), HasSubstr("09:30 AM"));
  EXPECT_THAT(screenAfter("snapshot " + picture("6-drug-log")), HasSubstr("08:30 AM"));
  EXPECT_THAT(screenAfter("snapshot " + picture("7-dose")), HasSubstr("Please take Kit Number 12"));
  EXPECT_THAT(screenAfter("snapshot " + picture("10-saved")), HasSubstr("Drug log saved"));
  EXPECT_THAT(screenAfter("alert OK"), HasSubstr("DrugLogListingViewController"));
  const auto requests = backEnd.requests();
  // The log is loaded with a GET, so the first POST is the save.
  const auto save = std::find_if(requests.begin(), requests.end(),
                                 [](const auto& request) { return request.method == "POST"; });
  ASSERT_NE(save, requests.end());
  // Both values are sent as text holding milliseconds and are turned into numbers here. A missing
  // key makes at throw, which fails the test.
  const auto initiatedDate = std::stoll(save->json->at("initiatedDate").get<std::string>());
  const auto initiatedTime = std::stoll(save->json->at("initiatedTime").get<std::string>());
  const auto todayMs = static_cast<std::int64_t>(today.timeIntervalSince1970()) * 1000;
  // The wheels were set to midnight today minus 86400 plus 43200 seconds, which is noon yesterday,
  // or 43200000 milliseconds before today began.
  EXPECT_EQ(initiatedDate, todayMs - 12 * 3600 * 1000);
  // The clock is not fixed, so the time can be held to a range alone: from yesterday's midnight up
  // to, but not including, today's.
  EXPECT_GE(initiatedTime, todayMs - 86400 * 1000) << "the time lies on the earlier day";
  EXPECT_LT(initiatedTime, todayMs);
  // The typed comment is sent, not the "Week 3 dose" that came with the entry.
  EXPECT_EQ(save->json->at("comments"), "Evening dose");
}

}  // namespace
}  // namespace app
