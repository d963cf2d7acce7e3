// The medication detail: what it shows of an entry, and setting and saving an end date.
#include <gmock/gmock.h>

#include "src/medications/show_medication_view_controller.h"
#include "tests/src/medications/medications_screen_test.h"

namespace app {
namespace {

using testing_support::ScriptedReply;

// Given to reply as it stands; recorded requests have "/api/" in front, which the tests add when
// they compare.
constexpr const char* updatePath = "medicationAnswers/updateMedicineEndDateQirStudy";
// 5 March 2024, 00:00 UTC.
constexpr double march5 = 1709596800;

// The tests share two steps: opening the detail on an entry they build, and confirming an end date
// on it. Saving is left to the test, since the outcome of the save is what differs.
class ShowMedicationViewControllerTest : public MedicationsScreenTest {
 protected:
  // The callback refers to this function's own entry, so it has to run before openDetail returns.
  std::shared_ptr<ShowMedicationViewController> openDetail(Archived entry) {
    return pushScreen<ShowMedicationViewController>(
        "ShowMedicationViewController", [&entry](ShowMedicationViewController& screen) { screen.currentArrData = entry; });
  }
  // Edit comes first because the date button is disabled until then, and Done is what confirms the
  // wheel's date. A failed ASSERT leaves this helper alone, not the test that called it.
  void pickEndDate(ShowMedicationViewController& screen, platform::Date date) {
    ASSERT_TRUE(driver.tap("#editBtn"));
    ASSERT_TRUE(driver.tap("#selectEndDateBtn"));
    screen.datePicker->simulatePick(date);
    ASSERT_TRUE(driver.tap("#doneBtn"));
    settle();
  }
};

TEST_F(ShowMedicationViewControllerTest, ShowsTheEntryReadOnly) {
  Archived entry;
  entry.condition = "Eczema";
  entry.medicineName = "Hydrocortisone";
  entry.type = "Cream";
  // 86400000 milliseconds is one day after the start of 1970, shown month first as 01/02/1970.
  entry.startDate = 86400000;
  // Each supplement is written with a line break after it and a null one as empty text, so null
  // and "Zinc" give "\nZinc\n".
  entry.supplements = std::vector<std::optional<std::string>>{std::nullopt, "Zinc"};
  auto screen = openDetail(entry);

  EXPECT_EQ(screen->condField->text(), "Eczema");
  // The frequency was not set, and a missing value shows as empty text.
  EXPECT_EQ(screen->freqField->text(), "");
  EXPECT_EQ(screen->startDateField->text(), "01/02/1970");
  EXPECT_EQ(screen->supplementsTextView->text(), "\nZinc\n");
  EXPECT_EQ(screen->medicineNameLbl->attributedText()->string(), "Hydrocortisone\nCream");
  EXPECT_TRUE(screen->saveBtn->isHidden());
  EXPECT_FALSE(screen->selectEndDateBtn->isEnabled());
  EXPECT_TRUE(screen->datePickerView->isHidden());
  // A missing list has a text of its own, while a list with no items gives empty text.
  EXPECT_EQ(supplementsText(std::nullopt), "No Supplements");
  EXPECT_EQ(supplementsText(std::vector<std::optional<std::string>>{}), "");
}

TEST_F(ShowMedicationViewControllerTest, SavingWithoutAConfirmedDateAsksForOneAndSendsNothing) {
  auto screen = openDetail(Archived{});
  ASSERT_TRUE(driver.tap("#editBtn"));
  ASSERT_TRUE(driver.tap("#selectEndDateBtn"));
  // Cancel closes the picker without taking its date, so saving finds no end date and must stop
  // before a request is made.
  ASSERT_TRUE(driver.tap("#cancelBtn"));
  ASSERT_TRUE(driver.tap("#saveBtn"));
  EXPECT_EQ(alertTitle(), "Please select an end date");
  EXPECT_EQ(alertButton(), "OK");
  EXPECT_TRUE(backEnd.requests().empty());
}

TEST_F(ShowMedicationViewControllerTest, AConfirmedDateIsSentAndTheSuccessClosesTheScreen) {
  backEnd.reply("POST", updatePath,
                ScriptedReply(200, R"({"data":{"isSuccess":true,"responseMessage":"End date updated"}})"));
  Archived entry;
  entry.id = 42;
  auto screen = openDetail(entry);
  pickEndDate(*screen, platform::Date(march5));
  // The label has no space after the comma, unlike the numeric form used for the start date.
  EXPECT_EQ(screen->selendDateLbl->text(), "Mar 5,2024");
  EXPECT_TRUE(screen->datePickerView->isHidden());

  ASSERT_TRUE(driver.tap("#saveBtn"));
  EXPECT_EQ(alertTitle(), "End date updated");
  const auto requests = backEnd.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  // The values go in the query as text: the entry's id, the date as 1709596800 times 1000, and 0
  // for the supplement.
  EXPECT_EQ(requests[0].query.find("medicationId")->second, "42");
  EXPECT_EQ(requests[0].query.find("endDate")->second, "1709596800000");
  EXPECT_EQ(requests[0].query.find("supplementId")->second, "0");
  tapAlertButton("OK");
  // The screen closes when the success alert is answered.
  EXPECT_EQ(topScreen(), "Root");
  EXPECT_FALSE(isFromSideMenu);
}

TEST_F(ShowMedicationViewControllerTest, AFailedSaveIsToldAndTheScreenStays) {
  struct Case {
    const char* reply;
    const char* title;
  };
  // The replies have status 200, so the body decides. A false isSuccess gives a fixed title and
  // not the server's "Expired", while an error gives its own message.
  const Case cases[] = {
      {R"({"data":{"isSuccess":false,"responseMessage":"Expired"}})", "Please login again"},
      {R"({"error":{"code":400,"message":"Bad date"}})", "Bad date"},
      // Not understood: the end date may be stored, and the read after it fails too.
      {R"({"note":1})", "Your end date may have been saved"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    backEnd.reply("POST", updatePath, ScriptedReply(200, c.reply));
    auto screen = openDetail(Archived{});
    pickEndDate(*screen, platform::Date(march5));
    ASSERT_TRUE(driver.tap("#saveBtn"));
    EXPECT_EQ(alertTitle(), c.title);
    EXPECT_EQ(alertButton(), "OK");
    tapAlertButton("OK");
    EXPECT_EQ(topScreen(), "ShowMedicationViewController");
    // The progress display must be gone as well, or it would still cover a screen that stays open.
    EXPECT_TRUE(platform::ProgressHUD::allHUDs(*screen->view()).empty());
  }
}

// A medicine's end date is one thing: after a lost reply the medicines are read before anything
// is told or sent again. Not stored, another date, on this screen or after coming back to it, goes
// under the same key; another medicine's end date under its own. Stored as sent, it is told saved
// and nothing goes again.
TEST_F(ShowMedicationViewControllerTest, AMedicinesEndDateInDoubtIsReadBeforeItGoesAgain) {
  // The connection closes with no answer, so the program cannot tell from the request whether the
  // date was stored.
  backEnd.reply("POST", updatePath, ScriptedReply().closedWithoutReply());
  // The read that settles the doubt: 42 and 43 have no end date, so theirs was not stored, while
  // 44 has 1709596800000, the same date that its step sends.
  backEnd.reply("POST", "medicationAnswers/patientTakenMedicine",
                ScriptedReply(200, R"({"data":{"current":[{"id":42},{"id":43}],
                    "archived":[{"id":44,"endDate":1709596800000}]}})"));
  struct Step {
    const char* why;
    std::int64_t medicine;
    double date;
    const char* told;
  };
  // The second step sends 4 March for medicine 42, so the date changes but the medicine does not.
  // That separates a key tied to the medicine from one tied to the date.
  const Step steps[] = {{"the first", 42, march5, "Your end date was not saved."},
                        {"another date, after coming back", 42, march5 - 86400, "Your end date was not saved."},
                        {"another medicine", 43, march5, "Your end date was not saved."},
                        {"stored as sent", 44, march5, "Medication end date updated successfully"}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.why);
    Archived entry;
    entry.id = step.medicine;
    auto screen = openDetail(entry);
    pickEndDate(*screen, platform::Date(step.date));
    ASSERT_TRUE(driver.tap("#saveBtn"));
    // The alert comes after the lost reply and the read that follows it, so the test waits for it
    // and does not look at once.
    EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return driver.currentAlert() != nullptr; }));
    EXPECT_EQ(alertTitle(), step.told);
    dismissAlert();
    // Going back to the root means the next step has a new screen, so what is remembered about the
    // medicine must outlive the old one.
    navigation->popToRootViewController(false);
    settle();
  }
  backEnd.reply("POST", updatePath,
                ScriptedReply(200, R"({"data":{"isSuccess":true,"responseMessage":"End date updated"}})"));
  Archived first;
  first.id = 42;
  auto screen = openDetail(first);
  pickEndDate(*screen, platform::Date(march5));
  ASSERT_TRUE(driver.tap("#saveBtn"));
  EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return driver.currentAlert() != nullptr; }));
  EXPECT_EQ(alertTitle(), "End date updated");
  std::vector<std::string> keys;
  for (const auto& request : backEnd.requests()) {
    if (request.path == std::string("/api/") + updatePath) {
      // A request without the header is kept as empty text, so the count stays right and the check
      // on the first key can notice it.
      keys.push_back(request.headers.value("Idempotency-Key").value_or(""));
    }
  }
  // Four steps and the final save make five. The order is 42, 42, 43, 44, 42, so keys 0, 1 and 4
  // must agree and key 2 must differ.
  ASSERT_EQ(keys.size(), 5u) << "each date once, the last after the read";
  EXPECT_FALSE(keys[0].empty());
  EXPECT_EQ(keys[1], keys[0]);
  EXPECT_NE(keys[2], keys[0]);
  EXPECT_EQ(keys[4], keys[0]) << "the try that is accepted";
}

// An end date in doubt that a later screen's read finds stored is saved there as well as told so:
// the screen names nothing unsent, and nothing goes again.
TEST_F(ShowMedicationViewControllerTest, AnEndDateFoundStoredFromAnotherScreenIsSavedOnThisOne) {
  backEnd.reply("POST", updatePath, ScriptedReply().closedWithoutReply());
  // The first read finds no end date, so the first save is told as not saved. The second read
  // finds 1709596800000 stored, as if the lost request had arrived late.
  backEnd.replyInTurn("POST", "medicationAnswers/patientTakenMedicine",
                      {ScriptedReply(200, R"({"data":{"current":[{"id":42}],"archived":[]}})"),
                       ScriptedReply(200, R"({"data":{"current":[],
                           "archived":[{"id":42,"endDate":1709596800000}]}})")});
  Archived entry;
  entry.id = 42;
  auto screen = openDetail(entry);
  pickEndDate(*screen, platform::Date(march5));
  ASSERT_TRUE(driver.tap("#saveBtn"));
  EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return driver.currentAlert() != nullptr; }));
  EXPECT_EQ(alertTitle(), "Your end date was not saved.");
  dismissAlert();
  navigation->popToRootViewController(false);
  settle();

  // The same medicine and the same date on a new screen. The read now comes before sending and
  // finds the date stored, so no second update goes out.
  screen = openDetail(entry);
  pickEndDate(*screen, platform::Date(march5));
  ASSERT_TRUE(driver.tap("#saveBtn"));
  EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return driver.currentAlert() != nullptr; }));
  EXPECT_EQ(alertTitle(), "Medication end date updated successfully");
  // Success has to settle the earlier attempt too, or it would still be listed as unsent.
  EXPECT_THAT(unsentNotices(navigation), testing::IsEmpty());
  std::size_t updates = 0;
  // The comparison adds 1 for a matching request and 0 for another, so the reads are not counted.
  for (const auto& request : backEnd.requests()) updates += request.path == std::string("/api/") + updatePath;
  EXPECT_EQ(updates, 1u);
}

TEST_F(ShowMedicationViewControllerTest, AnEndDateCannotFallBeforeTheStartOrAfterToday) {
  backEnd.reply("POST", updatePath, ScriptedReply(200, R"({"data":{"isSuccess":true,"responseMessage":"Done"}})"));
  Archived entry;
  // The start is 5 March 2024 in milliseconds, which becomes the earliest date of the picker.
  entry.startDate = static_cast<std::int64_t>(march5) * 1000;
  auto screen = openDetail(entry);
  EXPECT_LE(*screen->datePicker->maximumDate(), platform::Date::now());

  // Ten days earlier is 24 February 2024. The picker moves it up to its lower limit, so the date
  // kept is the start date itself.
  pickEndDate(*screen, platform::Date(march5 - 10 * 86400));
  EXPECT_EQ(screen->editedEndDate, "1709596800000") << "the picker stops at the start date";
}

}  // namespace
}  // namespace app
