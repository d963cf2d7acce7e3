// The study-drug log list and the dose entry, driven as a participant records a dose.
#include <gmock/gmock.h>

#include "platform/ui/controls/date_picker.h"
#include "src/medications/drug_log_listing_view_controller.h"
#include "src/medications/save_drug_log_view_controller.h"
#include "src/components/study_drug_log_list_table_view_cell.h"
#include "src/base/palette.h"
#include "src/components/submit_in_doubt.h"
#include "tests/src/medications/medications_screen_test.h"

namespace app {
namespace {

using testing::HasSubstr;
using testing_support::ScriptedReply;

// Both paths stand without the "/api/" prefix. The back end scripts take them in this form, while
// the recorded requests carry the prefix, so a comparison with a request has to add it.
constexpr const char* listPath = "studyDrugLog/getStudyDrugLogByPatientId";
constexpr const char* drugLogSavePath = "studyDrugLog/updateStudyDrugLog";

// Shares the steps of the log and dose tests. The base fixture stores user 7 and study "3" and
// sets the device to US English on UTC, which is where the ids, times and month names expected
// below come from.
class DrugLogScreensTest : public MedicationsScreenTest {
 protected:
  // The list fetches on opening, so a test scripts the GET reply before it calls this. On return
  // the reply has been awaited and the rows or the alert can be checked.
  std::shared_ptr<DrugLogListingViewController> openList() {
    auto screen = pushScreen<DrugLogListingViewController>("DrugLogListingViewController");
    awaitReply(*screen);
    return screen;
  }
  // The entry is set before the push, because the screen decides from it whether it opens filled
  // and read-only or open for input.
  std::shared_ptr<SaveDrugLogViewController> openEntry(const StudyDrugLogData& entry) {
    return pushScreen<SaveDrugLogViewController>(
        "SaveDrugLogViewController", [&entry](SaveDrugLogViewController& screen) { screen.selectedDrugLog = entry; });
  }
  // Opens a picker with its button, turns its wheels to `date` and confirms.
  void pick(const std::string& button, platform::Date date) {
    // An ASSERT in a helper ends the helper and not the test that called it, so a picker that does
    // not open shows as a failure here and the test runs on.
    ASSERT_TRUE(driver.tap(button));
    settle();
    auto picker = driver.find<platform::UIDatePicker>("#dateTimePicker");
    ASSERT_TRUE(picker) << picker.error();
    (*picker)->simulatePick(date);
    tapAlertButton("Ok");
  }
  // A dose that is due but not taken: initiatedDate stays unset, so the form opens for input. The
  // numbers return in later expectations: 9 as the "drugLogId" sent, 12 in the kit instruction, 3
  // in 'Week 3'.
  static StudyDrugLogData scheduledDose() {
    StudyDrugLogData entry;
    entry.drugLogId = 9;
    entry.kitNo = 12;
    entry.week = 3;
    entry.startDate = 1709631000000;  // 5 March 2024, 09:30 UTC
    return entry;
  }
};

TEST_F(DrugLogScreensTest, TheListShowsEachDoseAndOpensTheTappedOne) {
  // Three entries of falling completeness: the first has a comment, start and id, the second a
  // start alone, the third nothing. A bare entry must still give a row, so three rows are
  // expected.
  backEnd.reply("GET", listPath,
                ScriptedReply(200, R"({"data":[{"comments":"Kit 12","startDate":1709631000000,"drugLogId":9},
                    {"startDate":1708560000000},{}]})"));
  auto screen = openList();

  ASSERT_EQ(backEnd.requests().at(0).target, "/api/studyDrugLog/getStudyDrugLogByPatientId?patientId=7");
  ASSERT_EQ(screen->notificationTableView->numberOfRows(0), 3);
  auto row = [&](int index) {
    return std::dynamic_pointer_cast<StudyDrugLogListTableViewCell>(screen->notificationTableView->cellForRow({0, index}));
  };
  EXPECT_EQ(row(0)->notiTitleLbl->text(), "Kit 12");
  // 1709631000000 ms is 09:30 on 5 March 2024 in UTC, so the fixture's time zone is what makes
  // this "09:30 AM" and the day "5th".
  EXPECT_EQ(row(0)->desLbl->text(), "09:30 AM") << "the scheduled time of day";
  EXPECT_EQ(row(0)->dateLbl->text(), "5th");
  EXPECT_EQ(row(0)->monthLbl->text(), "Mar");
  // 1708560000000 ms is midnight UTC on 22 February 2024. With "5th" above and "1st" below, three
  // different ordinal endings are covered.
  EXPECT_EQ(row(1)->dateLbl->text(), "22nd");
  // The entry has no start at all, and the day shown is that of time zero, 1 January 1970 in UTC.
  EXPECT_EQ(row(2)->dateLbl->text(), "1st");
  EXPECT_EQ(row(2)->notiTitleLbl->text(), "");

  screen->notificationTableView->simulateTapRow({0, 0});
  settle();
  ASSERT_EQ(topScreen(), "SaveDrugLogViewController");
  auto entry = std::dynamic_pointer_cast<SaveDrugLogViewController>(navigation->topViewController());
  EXPECT_EQ(entry->selectedDrugLog->drugLogId, 9);
}

TEST_F(DrugLogScreensTest, AFailedFetchIsToldAndTheRowsStay) {
  struct Case {
    const char* name;
    const char* reply;
    bool userStored;
    const char* title;
  };
  // The replies come with status 200, so the outcome is read from the body: an error's message is
  // told first-hand, a text in place of the list is told as it stands, and a body with neither
  // gets a fixed text. The last case has a good reply, which leaves the missing user id as the one
  // cause of its alert.
  const Case cases[] = {
      {"an error", R"({"error":{"code":500,"message":"Log unavailable"}})", true, "Log unavailable"},
      {"a data text", R"({"data":"No drug log yet"})", true, "No drug log yet"},
      {"neither", R"({"note":1})", true, "No Data found"},
      {"no user id", R"({"data":[]})", false, "Your participant id is missing. Please sign in again."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    backEnd.reply("GET", listPath, ScriptedReply(200, c.reply));
    // The id is not put back within the loop, so this case has to stay last: a case after it would
    // also run without a user.
    if (!c.userStored) platform::UserDefaults::standard().removeObject(SessionKey::userId);
    auto screen = openList();
    EXPECT_EQ(alertTitle(), c.title);
    EXPECT_EQ(alertButton(), "OK");
    tapAlertButton("OK");
    EXPECT_EQ(screen->notificationTableView->numberOfRows(0), 0);
  }
}

TEST_F(DrugLogScreensTest, ARecordedDoseOpensReadOnly) {
  StudyDrugLogData entry = scheduledDose();
  // 1709640000000 ms is 12:00 UTC on the same 5 March. The day is set but initiatedTime is not, so
  // the form must count as filled on the day alone and leave the time field empty.
  entry.initiatedDate = 1709640000000;
  entry.location = "Home";
  entry.comments = "With breakfast";
  auto screen = openEntry(entry);

  EXPECT_TRUE(screen->isFilled);
  EXPECT_EQ(screen->dateValueLabel->text(), "05 Mar, 2024");
  EXPECT_EQ(screen->locationField->text(), "Home");
  EXPECT_FALSE(screen->locationField->isEnabled());
  EXPECT_EQ(screen->dateField->text(), "05 Mar, 2024");
  EXPECT_EQ(screen->timeField->text(), "") << "no time was recorded";
  EXPECT_EQ(screen->commentsTextView->text(), "With breakfast");
  EXPECT_FALSE(screen->commentsTextView->isEditable);
  EXPECT_TRUE(screen->submitButton->isHidden());
  // The buttons that would change the recorded date and time are off, and look it.
  for (const auto& button : {screen->todayButton, screen->nowButton, screen->datePickerButton,
                             screen->timePickerButton}) {
    EXPECT_FALSE(button->isEnabled()) << button->accessibilityIdentifier().value_or("");
  }
  // A disabled button must also lose its active colours, otherwise it would still invite a tap.
  EXPECT_NE(screen->todayButton->titleLabel()->textColor(), appCyan());
  EXPECT_NE(screen->datePickerButton->layer()->borderColor, appNavy());
  // The driver reports a tap on a disabled button as failed. The form's own selection stays 0,
  // which shows that the recorded day is displayed without being taken up as a new choice.
  EXPECT_FALSE(driver.tap("#todayButton"));
  EXPECT_EQ(screen->form.selectedLongDate(), 0);
  EXPECT_FALSE(driver.tap("#datePickerButton"));
  settle();
  EXPECT_FALSE(driver.currentAlert());
}

TEST_F(DrugLogScreensTest, AScheduledDoseShowsItsInstructionAndTheChecksComeInOrder) {
  StudyDrugLogData entry = scheduledDose();
  // Zero stands for no date, and a location alone does not make the dose a recorded one, so this
  // entry must open like an untouched one.
  entry.initiatedDate = 0;
  entry.location = "Clinic";
  auto screen = openEntry(entry);

  EXPECT_FALSE(screen->isFilled) << "a zero date is not a recorded dose";
  EXPECT_FALSE(screen->submitButton->isHidden());
  ASSERT_TRUE(screen->kitNumberLabel->attributedText());
  EXPECT_THAT(screen->kitNumberLabel->attributedText()->string(),
              HasSubstr("Please take Kit Number 12"));
  EXPECT_THAT(screen->kitNumberLabel->attributedText()->string(), HasSubstr("for your week 3"));

  // Submitting reports one missing value at a time, in the order date, time, comment. Filling just
  // the value named and submitting again moves the form on to the next check.
  ASSERT_TRUE(driver.tap("#submitButton"));
  EXPECT_EQ(alertTitle(), "Failed");
  EXPECT_EQ(alertMessage(), "Please select a date");
  tapAlertButton("OK");
  ASSERT_TRUE(driver.tap("#todayButton"));
  ASSERT_TRUE(driver.tap("#submitButton"));
  alertTitle();
  EXPECT_EQ(alertMessage(), "Please select the time");
  tapAlertButton("OK");
  ASSERT_TRUE(driver.tap("#nowButton"));
  ASSERT_TRUE(driver.tap("#submitButton"));
  alertTitle();
  EXPECT_EQ(alertMessage(), "Please enter the comment");
  tapAlertButton("OK");
  // The three refusals come from the form itself, before anything is sent.
  EXPECT_TRUE(backEnd.requests().empty());
}

TEST_F(DrugLogScreensTest, ADoseOfAnEarlierDayIsRecordedAtAnEveningTimeOfThatDay) {
  // The key of the reply's text is "Message: ", with the colon and the space inside the quotes.
  // Its value is what the success alert shows.
  backEnd.reply("POST", drugLogSavePath, ScriptedReply(200, R"({"Message: ":"Drug log saved"})"));
  auto screen = openEntry(scheduledDose());
  const platform::Date now = platform::Date::now();
  const platform::Calendar calendar = platform::Calendar::current();
  // Noon of the day before: start of today minus 86400 s plus 43200 s. Noon keeps the date well
  // away from either midnight.
  const platform::Date yesterday = calendar.startOfDay(now).addingTimeInterval(-86400 + 12 * 3600);
  // 23:59 on the wheels: later than the time now, but on the earlier day.
  const platform::Date lateEvening = calendar.startOfDay(now).addingTimeInterval(23 * 3600 + 59 * 60);

  // The day has to be chosen before the time picker opens, since the picker's latest time depends
  // on it. The time is then picked by hand rather than with pick(), so that the limit can be read
  // while the picker is open.
  pick("#datePickerButton", yesterday);
  ASSERT_TRUE(driver.tap("#timePickerButton"));
  settle();
  auto picker = driver.find<platform::UIDatePicker>("#dateTimePicker");
  ASSERT_TRUE(picker) << picker.error();
  EXPECT_FALSE((*picker)->maximumDate()) << "no latest time for an earlier day";
  (*picker)->simulatePick(lateEvening);
  tapAlertButton("Ok");
  EXPECT_EQ(screen->timeField->text(), "11:59 PM");
  ASSERT_TRUE(driver.type("#locationField", "Garden shed"));
  ASSERT_TRUE(driver.type("#commentsTextView", "Late dose"));
  ASSERT_TRUE(driver.tap("#submitButton"));

  EXPECT_EQ(alertTitle(), "Success");
  EXPECT_EQ(alertMessage(), "Drug log saved");
  const auto requests = backEnd.requests();
  // A readable success needs no look at the log, so the save is the single request.
  ASSERT_EQ(requests.size(), 1u);
  const nlohmann::json& body = *requests[0].json;
  EXPECT_EQ(body.at("comments"), "Late dose");
  EXPECT_EQ(body.at("location"), "Garden shed");
  EXPECT_EQ(body.at("drugLogId"), "9");
  EXPECT_EQ(body.at("studyId"), "3");
  // The ids and times travel as JSON strings, hence the conversion before comparing.
  const auto initiatedTime = std::stoll(body.at("initiatedTime").get<std::string>());
  // The wheels gave 23:59 of today, but the time must be moved to the chosen day. With S the start
  // of today, that is S - 86400 + 86340 = S - 60 seconds, times 1000 for milliseconds.
  EXPECT_EQ(initiatedTime, static_cast<std::int64_t>(calendar.startOfDay(now).timeIntervalSince1970() - 60) * 1000);
  // Sent with today's date, 23:59 would usually lie in the future. This holds the dose to a moment
  // that has passed.
  EXPECT_LT(initiatedTime, static_cast<std::int64_t>(now.timeIntervalSince1970() * 1000));
  tapAlertButton("OK");
  EXPECT_EQ(topScreen(), "Root");
  EXPECT_TRUE(loggedLineContaining("Drug log save: saved"));
  EXPECT_FALSE(loggedLineContaining("Late dose")) << "comments stay out of the log";
  EXPECT_FALSE(loggedLineContaining("Garden shed")) << "locations stay out of the log";
}

TEST_F(DrugLogScreensTest, TodaysTimePickerStopsAtNowAndCancelKeepsTheField) {
  auto screen = openEntry(scheduledDose());
  ASSERT_TRUE(driver.tap("#todayButton"));
  ASSERT_TRUE(driver.tap("#timePickerButton"));
  settle();
  auto picker = driver.find<platform::UIDatePicker>("#dateTimePicker");
  ASSERT_TRUE(picker) << picker.error();
  ASSERT_TRUE((*picker)->maximumDate());
  // The limit was set when the picker opened and the clock is read again here, so it may be a
  // little earlier than now but not later.
  EXPECT_LE(*(*picker)->maximumDate(), platform::Date::now());
  // Cancel must leave both the field and the form's value untouched. A value of 0 is what the
  // later check for a missing time relies on.
  tapAlertButton("Cancel");
  EXPECT_EQ(screen->timeField->text(), "");
  EXPECT_EQ(screen->form.selectedLongTime(), 0);
}

// A refusal is told in the back end's words. A reply that could not be understood may come of a
// recorded dose: the drug log is read first, and the dose is told recorded when it shows the very
// day, time, place and comment sent, else as one that may have been saved; never "Failed".
TEST_F(DrugLogScreensTest, AFailedSaveIsToldAndAnUnreadableReplyReadsTheLogFirst) {
  // `logRead` is what the log answers if it is read after the save. DAY and TIME in it are marks,
  // filled in once the form has its values.
  struct Case {
    const char* reply;
    const char* logRead;
    const char* title;
    const char* message;
  };
  // The first reply is a clear refusal. In the other two the text is a number, 5, which cannot be
  // read as a message, so the log decides: entry 9 with another comment and no dose date means not
  // saved, while entry 9 with the same day, time, place and comment means recorded.
  const Case cases[] = {
      {R"({"error":{"code":400,"message":"Dose already recorded"}})", R"({"data":[]})", "Failed",
       "Dose already recorded"},
      {R"({"Message: ":5})", R"({"data":[{"drugLogId":9,"comments":"Kit 12"}]})",
       "Your study-drug dose 'Week 3' was not saved.", notSavedMessage},
      {R"({"Message: ":5})",
       R"({"data":[{"drugLogId":9,"comments":"Taken","location":"","initiatedDate":DAY,"initiatedTime":TIME}]})",
       "Success", "Your dose is recorded in the study drug log."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    backEnd.reply("POST", drugLogSavePath, ScriptedReply(200, c.reply));
    auto screen = openEntry(scheduledDose());
    ASSERT_TRUE(driver.tap("#todayButton"));
    ASSERT_TRUE(driver.tap("#nowButton"));
    // No location is typed, and the save still goes: place is optional, and the matching log entry
    // holds it as an empty text.
    ASSERT_TRUE(driver.type("#commentsTextView", "Taken"));
    // The log lists the dose with the day and time just picked.
    std::string logRead = c.logRead;
    // The values exist only after Today and Now were tapped, so the reply is completed here and
    // scripted before the submit. They replace bare marks and so become JSON numbers, unlike the
    // strings of the save. A reply without marks passes unchanged.
    for (const auto& [mark, value] : {std::pair{std::string("DAY"), screen->form.selectedLongDate()},
                                      std::pair{std::string("TIME"), screen->form.selectedLongTime()}}) {
      if (const auto at = logRead.find(mark); at != std::string::npos) logRead.replace(at, mark.size(), std::to_string(value));
    }
    backEnd.reply("GET", listPath, ScriptedReply(200, logRead));
    ASSERT_TRUE(driver.tap("#submitButton"));
    awaitReply(*screen);
    EXPECT_EQ(alertTitle(), c.title);
    EXPECT_EQ(alertMessage(), c.message);
    tapAlertButton("OK");
    // The progress display must be gone whatever the ending, or it would cover the form that a
    // failed save leaves open.
    EXPECT_TRUE(platform::ProgressHUD::allHUDs(*screen->view()).empty());
    EXPECT_EQ(topScreen(), std::string(c.title) == "Success" ? "Root" : "SaveDrugLogViewController");
  }
}

// A dose whose reply could not be read is an edit of its entry: before anything of it goes again
// the log is read, and it goes only where the entry does not hold it as given now; a read that
// fails sends nothing.
class DoseInDoubtTest : public DrugLogScreensTest {
 protected:
  static constexpr const char* inDoubt = "Your study-drug dose 'Week 3' may have been saved";
  // A dose taken now, its reply unreadable and the log's read failing too.
  void giveADoseInDoubt() {
    backEnd.reply("POST", drugLogSavePath, ScriptedReply(200, R"({"Message: ":5})"));
    // The failing read stays in force for later submits until a test scripts another GET reply,
    // and that is how a test holds the dose in doubt.
    backEnd.reply("GET", listPath, ScriptedReply(502, ""));
    screen = openEntry(scheduledDose());
    ASSERT_TRUE(driver.tap("#todayButton"));
    ASSERT_TRUE(driver.tap("#nowButton"));
    ASSERT_TRUE(driver.type("#commentsTextView", "Taken"));
    submit();
    EXPECT_EQ(alertTitle(), inDoubt);
    tapAlertButton("OK");
  }
  void submit() {
    ASSERT_TRUE(driver.tap("#submitButton"));
    awaitReply(*screen);
  }
  // The log's reply with the dose as the form holds it now.
  std::string logHoldingTheForm() const {
    return R"({"data":[{"drugLogId":9,"comments":"Taken","location":"","initiatedDate":)" +
           std::to_string(screen->form.selectedLongDate()) + R"(,"initiatedTime":)" +
           std::to_string(screen->form.selectedLongTime()) + "}]}";
  }
  // The keys of the saves sent so far.
  std::vector<std::string> saves() const {
    std::vector<std::string> keys;
    for (const auto& request : backEnd.requests()) {
      if (request.path == "/api/" + std::string(drugLogSavePath)) {
        keys.push_back(request.headers.value("Idempotency-Key").value_or(""));
      }
    }
    return keys;
  }
  std::shared_ptr<SaveDrugLogViewController> screen;
};

TEST_F(DoseInDoubtTest, ItGoesAgainOnlyWhereItsEntryDoesNotHoldItAsGivenNow) {
  giveADoseInDoubt();
  // Taken before the day is changed, so it describes the dose as first sent and no longer matches
  // the form after the next line.
  const std::string firstDose = logHoldingTheForm();
  pick("#datePickerButton", platform::Date::now().addingTimeInterval(-2 * 86'400));
  submit();
  EXPECT_EQ(alertTitle(), inDoubt) << "the log unread, nothing goes";
  EXPECT_EQ(alertMessage(), inDoubtMessage);
  tapAlertButton("OK");
  ASSERT_EQ(saves().size(), 1u);

  // The log can be read now and shows the first day, while the form holds a day two days back. The
  // difference is what allows the second save.
  backEnd.reply("GET", listPath, ScriptedReply(200, firstDose));
  backEnd.reply("POST", drugLogSavePath, ScriptedReply(200, R"({"Message: ":"Study drug log updated successfully"})"));
  submit();
  EXPECT_EQ(alertMessage(), "Study drug log updated successfully") << "the entry holds the first day: the new one goes";
  const auto keys = saves();
  ASSERT_EQ(keys.size(), 2u);
  // The key stays the same although the day in the body has changed, because it belongs to the
  // dose and not to one version of its content.
  EXPECT_EQ(keys[1], keys[0]) << "the dose of the entry, under its key";
  // The save is the last request, which also shows that the log was read before it.
  EXPECT_EQ(backEnd.requests().back().json->at("initiatedDate"), std::to_string(screen->form.selectedLongDate()));
  tapAlertButton("OK");
  EXPECT_EQ(topScreen(), "Root");
}

TEST_F(DoseInDoubtTest, HeldAsGivenNowItIsToldRecordedAndNothingIsSentAgain) {
  giveADoseInDoubt();
  // The form has not changed since the first save, so the log matches it in day, time, place and
  // comment, and the submit ends as a success without a second save.
  backEnd.reply("GET", listPath, ScriptedReply(200, logHoldingTheForm()));
  submit();
  EXPECT_EQ(alertTitle(), "Success");
  EXPECT_EQ(alertMessage(), "Your dose is recorded in the study drug log.");
  EXPECT_EQ(saves().size(), 1u);
}

}  // namespace
}  // namespace app
