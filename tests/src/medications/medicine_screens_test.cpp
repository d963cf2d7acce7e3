// The add-medicine form, the read-only medicine list and the medications screen.
#include <gmock/gmock.h>

#include "src/medications/add_medicine_form.h"
#include "src/medications/add_medicine_view_controller.h"
#include "src/medications/medications_view_controller.h"
#include "src/medications/medicine_list_view_controller.h"
#include "tests/src/medications/medications_screen_test.h"

namespace app {
namespace {

using testing::HasSubstr;
using testing::MatchesRegex;
using testing_support::ScriptedReply;

constexpr const char* medicineTakenPath = "medicationAnswers/patientTakenMedicine";

// The entries are checked in a fixed order and the first empty one decides the message. A single
// space is not empty, so the filled example passes with a blank dosage.
TEST(AddMedicineFormTest, TheFirstEmptyEntryIsNamed) {
  const MedicineEntries filled{"Cetirizine", " ", "10 days", "03/05/2024 09:30 AM", "Arms", "Drowsy"};
  EXPECT_EQ(missingMedicineEntry(filled), std::nullopt) << "a blank dosage counts as filled";
  // Pointers to members let one loop clear a different entry on each turn.
  const std::pair<std::string MedicineEntries::*, const char*> cases[] = {
      {&MedicineEntries::medicineName, "Please enter medicine name"},
      {&MedicineEntries::dosage, "Please enter dosage"},
      {&MedicineEntries::totalDuration, "Please enter total course duration"},
      {&MedicineEntries::dateAdministered, "Please enter date administered"},
      {&MedicineEntries::affectedArea, "Please enter affected area"},
      {&MedicineEntries::description, "Please enter issues or side effects"},
  };
  for (const auto& [member, message] : cases) {
    // A fresh copy each time, so that exactly one entry is empty and its message cannot be hidden
    // by an earlier one.
    MedicineEntries entries = filled;
    entries.*member = "";
    EXPECT_EQ(missingMedicineEntry(entries), message);
  }
  // With everything empty, the medicine name wins because it is checked first.
  EXPECT_EQ(missingMedicineEntry(MedicineEntries{}), "Please enter medicine name");
}

// Adds nothing to the base fixture but gives these tests their own suite name.
class MedicineScreensTest : public MedicationsScreenTest {};

// An empty form is refused first, then a filled one is submitted without a date, and the record
// kept on the screen is read back.
TEST_F(MedicineScreensTest, TheFormBuildsItsRecordAndSendsNothing) {
  auto screen = pushScreen<AddMedicineViewController>("AddMedicineViewController");
  EXPECT_EQ(screen->titleLbl->text(), "Add Medicine");
  EXPECT_TRUE(screen->datePickerView->isHidden());
  ASSERT_TRUE(driver.tap("#submitBtn"));
  EXPECT_EQ(alertTitle(), "Please enter medicine name");
  // The alert is closed before typing goes on in the form beneath it.
  tapAlertButton("OK");

  ASSERT_TRUE(driver.type("#medicineField", "Cetirizine"));
  ASSERT_TRUE(driver.type("#dosageField", "10 mg"));
  ASSERT_TRUE(driver.type("#programField", "10 days"));
  ASSERT_TRUE(driver.type("#affectedAreaField", "Arms"));
  ASSERT_TRUE(driver.type("#descTextField", "Drowsy"));
  ASSERT_TRUE(driver.tap("#submitBtn"));
  settle();
  ASSERT_TRUE(screen->savedRecord);
  // The record is looked at on the screen itself, as no request carries it.
  const auto& record = *screen->savedRecord;
  EXPECT_EQ(record.size(), 8u);
  EXPECT_EQ(record.at("medicineName"), "Cetirizine");
  EXPECT_EQ(record.at("patientId"), "7");
  // The form has no value for this key, yet the key is present and counts among the eight.
  EXPECT_EQ(record.at("durationLeft"), "");
  // No date was chosen, so the record holds the moment of submission. The offset may be -0800 or
  // -0700, as Pacific time changes between winter and summer.
  EXPECT_THAT(record.at("dateAdministered"), MatchesRegex(R"([0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{3}-0[78]00)"))
      << "the submission time in Pacific time";
  EXPECT_TRUE(backEnd.requests().empty());
  // The medicine's name is health data and must not reach the log.
  EXPECT_FALSE(loggedLineContaining("Cetirizine"));
}

TEST_F(MedicineScreensTest, ADateChosenWithDoneGoesIntoTheRecord) {
  auto screen = pushScreen<AddMedicineViewController>("AddMedicineViewController");
  ASSERT_TRUE(driver.tap("#dateBtn"));
  EXPECT_FALSE(screen->datePickerView->isHidden());
  // 1709631000 is 5 March 2024 at 09:30 UTC. Done turns it into two texts, one for the field and
  // one for the record.
  screen->medicineDatePicker->simulatePick(platform::Date(1709631000));
  ASSERT_TRUE(driver.tap("#doneBtn"));
  EXPECT_EQ(screen->dateAminField->text(), "03/05/2024 09:30 AM");
  EXPECT_EQ(screen->medicineStartDate, "2024-03-05T09:30:00.000+0000");
  // The limit was set before now is read here, so it can be equal or earlier but not later.
  EXPECT_LE(*screen->medicineDatePicker->maximumDate(), platform::Date::now());
}

TEST_F(MedicineScreensTest, TheMedicineListShowsOnlyCurrentMedicinesAndOpensNothing) {
  // The one medicine is archived, so a hidden table shows that archived entries do not count as
  // rows.
  backEnd.reply("POST", medicineTakenPath,
                ScriptedReply(200, R"({"data":{"current":[],"archived":[{"medicineName":"Old"}]}})"));
  auto screen = pushScreen<MedicineListViewController>("MedicineListViewController");
  awaitReply(*screen);
  EXPECT_TRUE(screen->medicineListTableView->isHidden());

  backEnd.reply("POST", medicineTakenPath,
                ScriptedReply(200, R"({"data":{"current":[{"medicineName":"A"},{"medicineName":"B"}],"archived":[]}})"));
  // Set to the archived segment on purpose: the two current medicines must still be the ones
  // shown.
  screen->viewModel->segmentType = MedSegmentType::Archieved;
  // Covering the screen and uncovering it makes it appear a second time without building it anew,
  // which causes the second fetch.
  navigation->pushViewController(std::make_shared<SceneDouble>("Over"), false);
  navigation->popViewController(false);
  awaitReply(*screen);
  EXPECT_EQ(backEnd.requests().size(), 2u) << "every appearance fetches again";
  EXPECT_FALSE(screen->medicineListTableView->isHidden());
  ASSERT_EQ(screen->medicineListTableView->numberOfRows(0), 2);
  // The row carries no arrow, in keeping with the tap below that leaves this screen on top.
  EXPECT_EQ(screen->medicineListTableView->cellForRow({0, 0})->accessoryType,
            platform::UITableViewCell::AccessoryType::none);
  screen->medicineListTableView->simulateTapRow({0, 0});
  settle();
  EXPECT_EQ(topScreen(), "MedicineListViewController");
}

// The picker is opened here with no one set to receive the choice, and opening it must work all
// the same.
TEST_F(MedicineScreensTest, TheMedicationsScreensAddButtonOpensThePickerWithoutAListener) {
  backEnd.reply("GET", "medicine/getAllMedicineContent", ScriptedReply(200, R"({"data":[]})"));
  auto screen = pushScreen<MedicationsViewController>("MedicationsViewController");
  ASSERT_TRUE(driver.tap("#addEventBtn"));
  settle();
  EXPECT_EQ(topScreen(), "SearchMedViewController");
  // The flag is true once the picker has been opened from this screen.
  EXPECT_TRUE(isFromSideMenu);
}

}  // namespace
}  // namespace app
