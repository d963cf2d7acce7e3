// The medication list: both segments, the detail of a current entry, the add sheet, and every
// way its two requests can end.
#include <gmock/gmock.h>

#include "src/medications/med_taken_table_view_cell.h"
#include "src/medications/med_taken_view_controller.h"
#include "src/medications/show_medication_view_controller.h"
#include "src/network/reply_texts.h"
#include "tests/src/medications/medications_screen_test.h"

namespace app {
namespace {

using testing_support::ScriptedReply;
using AccessoryType = platform::UITableViewCell::AccessoryType;

constexpr const char* typesPath = "qir/medication/getMedicationTypesByUserId";
constexpr const char* medTakenPath = "medicationAnswers/patientTakenMedicine";

// The lists differ in length, one against three, so the row count alone tells which of them the
// table shows.
constexpr const char* oneCurrentThreeArchived = R"({"data":{"current":[
    {"id":42,"medicineName":"Hydrocortisone","type":"Cream","startDate":86400000}],
    "archived":[{"medicineName":"Old A"},{"medicineName":"Old B"},{"medicineName":"Old C"}]}})";

class MedTakenViewControllerTest : public MedicationsScreenTest {
 protected:
  // Opening the list sends two requests, the types and the medications, so both replies are
  // scripted before this is called.
  std::shared_ptr<MedTakenViewController> openList() {
    auto screen = pushScreen<MedTakenViewController>("MedTakenViewController");
    awaitReply(*screen);
    return screen;
  }
  // Name and type are one attributed text with a line break between them. A missing cell or text
  // gives "(no row)", so a comparison fails with a readable value instead of ending the run on a
  // null pointer.
  static std::string rowText(MedTakenViewController& screen, int row) {
    auto cell = std::dynamic_pointer_cast<MedTakenTableViewCell>(screen.medTableView->cellForRow({0, row}));
    if (!cell || !cell->medNameLbl->attributedText()) return "(no row)";
    return cell->medNameLbl->attributedText()->string();
  }
};

TEST_F(MedTakenViewControllerTest, AnEmptyCurrentListShowsTheLabelAndTheArchivedSegmentItsRows) {
  backEnd.reply("GET", typesPath, ScriptedReply(200, R"({"data":[]})"));
  backEnd.reply("POST", medTakenPath,
                ScriptedReply(200, R"({"data":{"current":[],"archived":[{"medicineName":"A","type":"Tablet"},
                    {"medicineName":"B"},{}]}})"));
  auto screen = openList();

  // The list opens on the current segment, which is empty here although archived entries exist.
  // The label must follow the segment shown and not the reply as a whole.
  EXPECT_FALSE(screen->noDataFoundLbl->isHidden());
  EXPECT_TRUE(screen->medTableView->isHidden());
  const auto requests = backEnd.requests();
  ASSERT_EQ(requests.size(), 2u);
  // The types are asked for by user and before the medications, which are asked for by study in
  // the query even though that request is a POST.
  EXPECT_EQ(requests[0].target, "/api/qir/medication/getMedicationTypesByUserId?userId=7");
  EXPECT_EQ(requests[1].method, "POST");
  EXPECT_EQ(requests[1].target, "/api/medicationAnswers/patientTakenMedicine?studyId=3");

  screen->segmentControl->simulateSelectSegment(1);
  settle();
  EXPECT_TRUE(screen->noDataFoundLbl->isHidden());
  ASSERT_EQ(screen->medTableView->numberOfRows(0), 3);
  EXPECT_EQ(rowText(*screen, 0), "A\nTablet");
  const auto title = *std::dynamic_pointer_cast<MedTakenTableViewCell>(screen->medTableView->cellForRow({0, 0}))
                          ->medNameLbl->attributedText();
  // In "A\nTablet" index 0 is the name, index 1 the line break and index 2 the T of the type, so
  // these two positions check both fonts.
  EXPECT_EQ(title.attributesAt(0).font, platform::UIFont::boldSystemFont(15));
  EXPECT_EQ(title.attributesAt(2).font, platform::UIFont::systemFont(12)) << "the type line";
  EXPECT_EQ(rowText(*screen, 2), "\n") << "an entry without name and type shows two empty lines";
  EXPECT_EQ(screen->medTableView->cellForRow({0, 0})->accessoryType, AccessoryType::none);

  // Archived rows have no detail, which is also why they carry no chevron.
  screen->medTableView->simulateTapRow({0, 1});
  settle();
  EXPECT_EQ(topScreen(), "MedTakenViewController") << "an archived row opens nothing";
}

TEST_F(MedTakenViewControllerTest, TheTableSwitchesWithItsSegmentSoNoRowRunsPastTheList) {
  backEnd.reply("GET", typesPath, ScriptedReply(200, R"({"data":[]})"));
  backEnd.reply("POST", medTakenPath, ScriptedReply(200, oneCurrentThreeArchived));
  auto screen = openList();
  ASSERT_EQ(screen->medTableView->numberOfRows(0), 1);

  // There is no settle() between the switch and the count. If the table changed later than its
  // list, it could ask for a third row while the list holds one, so both must change in the same
  // step.
  screen->segmentControl->simulateSelectSegment(1);
  EXPECT_EQ(screen->medTableView->numberOfRows(0), 3) << "without waiting for the main queue";
  screen->segmentControl->simulateSelectSegment(0);
  EXPECT_EQ(screen->medTableView->numberOfRows(0), 1);
  EXPECT_EQ(rowText(*screen, 0), "Hydrocortisone\nCream");
  // The log may hold how many medications there are, but not which.
  EXPECT_TRUE(loggedLineContaining("Medications: 1 current, 3 archived"));
  EXPECT_FALSE(loggedLineContaining("Hydrocortisone")) << "medication records stay out of the log";
}

TEST_F(MedTakenViewControllerTest, ACurrentRowOpensItsDetailAndTheReturnRefetchesTheFirstSegment) {
  backEnd.reply("GET", typesPath, ScriptedReply(200, R"({"data":[]})"));
  backEnd.reply("POST", medTakenPath, ScriptedReply(200, oneCurrentThreeArchived));
  auto screen = openList();
  auto cell = std::dynamic_pointer_cast<MedTakenTableViewCell>(screen->medTableView->cellForRow({0, 0}));
  EXPECT_EQ(cell->accessoryType, AccessoryType::disclosureIndicator);
  // The card ends before the chevron, and the row within the list.
  EXPECT_EQ(cell->frame().width(), screen->medTableView->bounds().width());
  // The card's frame is given in the content view's coordinates and has to be converted to the
  // cell's before it is compared. In a row 320 wide with an accessory of 30, for example, the card
  // may reach 290 at most.
  EXPECT_LE(cell->contentView()->convert(cell->containerView->frame(), cell.get()).maxX(),
            cell->frame().width() - cell->accessoryWidth);

  screen->medTableView->simulateTapRow({0, 0});
  settle();
  ASSERT_EQ(topScreen(), "ShowMedicationViewController");
  auto detail = std::dynamic_pointer_cast<ShowMedicationViewController>(navigation->topViewController());
  ASSERT_TRUE(detail->currentArrData);
  // The id 42 shows that the tapped entry itself was handed over to the detail.
  EXPECT_EQ(detail->currentArrData->id, 42);

  // The archived segment is selected behind the detail so that the return has something to reset.
  // Without this the index would be 0 in any case and the check would prove nothing.
  screen->segmentControl->simulateSelectSegment(1);
  ASSERT_TRUE(driver.tap("#backBtn"));
  settle();
  awaitReply(*screen);
  EXPECT_EQ(topScreen(), "MedTakenViewController");
  EXPECT_EQ(screen->segmentControl->selectedSegmentIndex(), 0);
  // Two requests on opening and two more on the return.
  EXPECT_EQ(backEnd.requests().size(), 4u);
}

TEST_F(MedTakenViewControllerTest, AFailedTypesReplyIsToldAndTheMedicationsStillCome) {
  // The failure is in the body of a 200 reply, so it has to be found there and not by the status.
  backEnd.reply("GET", typesPath, ScriptedReply(200, R"({"error":{"code":500,"message":"Types are down"}})"));
  backEnd.reply("POST", medTakenPath, ScriptedReply(200, oneCurrentThreeArchived));
  auto screen = openList();

  EXPECT_EQ(alertTitle(), "Types are down");
  EXPECT_EQ(alertButton(), "Retry");
  tapAlertButton("Retry");
  EXPECT_EQ(screen->medTableView->numberOfRows(0), 1);
  // The tap itself succeeds, so the button is enabled. With no types to list, no empty sheet may
  // open.
  ASSERT_TRUE(driver.tap("#addNewMedBtn"));
  settle();
  EXPECT_FALSE(driver.currentAlert()) << "without types the add button offers nothing";
}

TEST_F(MedTakenViewControllerTest, EveryOtherEndingHidesTheIndicatorAndTellsWhatHappened) {
  struct Case {
    const char* name;
    const char* typesReply;
    const char* takenReply;
    bool studyStored;
    // The text expected as the alert's title. "(no alert)" is a mark for the loop, not a text of
    // the app.
    std::string alert;
  };
  // One thing is wrong in each case and the other reply is good, so the alert can be traced to its
  // cause. A types reply with neither error nor data is passed over silently, while the same body
  // for the medications is told, since the list cannot be shown without them.
  const Case cases[] = {
      {"types with neither error nor data", R"({"note":1})", oneCurrentThreeArchived, true, "(no alert)"},
      {"taken with neither error nor data", R"({"data":[]})", R"({"note":1})", true, reply_texts::unexpectedReply},
      {"taken with an error", R"({"data":[]})", R"({"error":{"code":1,"message":"No study"}})", true, "No study"},
      {"no study stored", R"({"data":[]})", oneCurrentThreeArchived, false, reply_texts::noStudySelected},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    backEnd.reply("GET", typesPath, ScriptedReply(200, c.typesReply));
    backEnd.reply("POST", medTakenPath, ScriptedReply(200, c.takenReply));
    if (!c.studyStored) platform::UserDefaults::standard().removeObject(SessionKey::studySelected);
    auto screen = openList();
    if (c.alert == "(no alert)") {
      settle();
      EXPECT_FALSE(driver.currentAlert());
      EXPECT_EQ(screen->medTableView->numberOfRows(0), 1) << "the medications came after all";
    } else {
      EXPECT_EQ(alertTitle(), c.alert);
      // The endings need not share a button caption, so whichever button is offered gets tapped.
      tapAlertButton(alertButton());
    }
    // Puts the study back for the next case, which keeps the cases independent of their order.
    platform::UserDefaults::standard().set(std::string("3"), SessionKey::studySelected);
  }
}

TEST_F(MedTakenViewControllerTest, AChosenTypeStartsTheQuestionnaireWithItsNameAndId) {
  // One type with an id, one without, and one with neither name nor id. The last still gets a
  // button, with an empty title.
  backEnd.reply("GET", typesPath, ScriptedReply(200, R"({"data":[{"typeName":"Prescription","typeId":4},{"typeName":"Supplement"},{}]})"));
  backEnd.reply("POST", medTakenPath, ScriptedReply(200, oneCurrentThreeArchived));
  auto screen = openList();

  ASSERT_TRUE(driver.tap("#addNewMedBtn"));
  settle();
  auto sheet = driver.alert();
  ASSERT_TRUE(sheet);
  EXPECT_TRUE(sheet->isActionSheet);
  // An exact match in order: the types are the whole sheet and there is no cancel button, so a tap
  // around it is the way out without a choice.
  EXPECT_THAT(sheet->buttons, testing::ElementsAre("Prescription", "Supplement", ""));
  auto controller = std::dynamic_pointer_cast<platform::UIAlertController>(screen->presentedViewController());
  ASSERT_TRUE(controller);
  for (const auto& action : controller->actions()) {
    EXPECT_EQ(action->titleTextColor, platform::UIColor::black()) << action->title().value_or("(untitled)");
  }
  ASSERT_TRUE(driver.tapAroundAlert());
  settle();
  EXPECT_FALSE(screen->presentedViewController()) << "a tap around the sheet closes it without a choice";
  EXPECT_EQ(topScreen(), "MedTakenViewController");
  ASSERT_TRUE(driver.tap("#addNewMedBtn"));
  settle();
  tapAlertButton("Prescription");
  ASSERT_EQ(topScreen(), "MedicationSurveyViewController");
  // The fixture registers the double under the questionnaire's scene name. It keeps the inputs it
  // receives, so the hand-over can be checked without the real questionnaire.
  auto survey = std::dynamic_pointer_cast<MedicationSurveyDouble>(navigation->topViewController());
  ASSERT_TRUE(survey->inputs);
  EXPECT_EQ(survey->inputs->taskID, "0");
  EXPECT_TRUE(survey->inputs->isFromSideBar);
  EXPECT_EQ(survey->inputs->medicationType, "Prescription");
  // The id is the number 4 in the reply and a text in the inputs.
  EXPECT_EQ(survey->inputs->selectedMedicationId, "4");

  // Coming back fetches both replies again, so they are awaited before the add button is used a
  // second time.
  navigation->popViewController(false);
  awaitReply(*screen);
  ASSERT_TRUE(driver.tap("#addNewMedBtn"));
  settle();
  tapAlertButton("Supplement");
  survey = std::dynamic_pointer_cast<MedicationSurveyDouble>(navigation->topViewController());
  ASSERT_TRUE(survey && survey->inputs);
  EXPECT_EQ(survey->inputs->medicationType, "Supplement");
  // A missing id is handed over as "0" and not as an empty text.
  EXPECT_EQ(survey->inputs->selectedMedicationId, "0") << "a type without an id";
}

}  // namespace
}  // namespace app
