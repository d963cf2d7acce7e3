// The medicine picker: loading the catalogue, narrowing it while typing, and handing back a
// catalogue entry or a typed name; and the questionnaire row that opens it.
#include <gmock/gmock.h>

#include "platform/ui/nib.h"
#include "src/components/medicine_filter.h"
#include "src/medications/search_med_view_controller.h"
#include "src/components/search_table_view_cell.h"
#include "tests/src/medications/medications_screen_test.h"

namespace app {
namespace {

using testing::ElementsAre;
using testing_support::ScriptedReply;

constexpr const char* cataloguePath = "medicine/getAllMedicineContent";
// The ids are not in order, so a row number cannot pass for an id. HYDROXYZINE is in capitals and
// shares "hyd" with Hydrocortisone, which shows that matching ignores case and can keep several
// entries.
constexpr const char* catalogue = R"({"data":[
    {"medicineId":42,"lastModifiedBy":"a","drugName":"Hydrocortisone","description":"d"},
    {"medicineId":7,"lastModifiedBy":"a","drugName":"Cetirizine","description":"d"},
    {"medicineId":8,"lastModifiedBy":"a","drugName":"HYDROXYZINE","description":"d"}]})";

// Sets the name alone, which is what the filter test compares.
SearchData medicine(const std::string& name) {
  SearchData entry;
  entry.drugName = name;
  return entry;
}

// Keeps the order of the list, so ElementsAre checks the order as well as the names.
std::vector<std::string> names(const std::vector<SearchData>& list) {
  std::vector<std::string> shown;
  for (const SearchData& entry : list) shown.push_back(entry.drugName);
  return shown;
}

// An edit is given as the text before it, the position, the number of characters removed and the
// text put in. The filter has to work out the new text itself, because the edit is reported before
// the field changes.
TEST(MedicineFilterTest, NarrowsOnTheTextAfterEachEdit) {
  MedicineFilter filter;
  filter.medListData = {medicine("Hydrocortisone"), medicine("Cetirizine"), medicine("HYDROXYZINE")};
  // The text becomes "h", and one letter leaves the list whole.
  filter.edit("", 0, 0, "h");
  EXPECT_FALSE(filter.isSearch) << "a first letter does not filter";
  filter.edit("h", 1, 0, "y");
  EXPECT_THAT(names(filter.shownList()), ElementsAre("Hydrocortisone", "HYDROXYZINE"));
  // "hy" becomes "hyD", which still matches both names although the case is mixed.
  filter.edit("hy", 2, 0, "D");
  EXPECT_THAT(names(filter.shownList()), ElementsAre("Hydrocortisone", "HYDROXYZINE"));
  // "hydx" is in no name, so the list is empty and adding is offered.
  filter.edit("hyd", 3, 0, "x");
  EXPECT_TRUE(filter.shownList().empty());
  EXPECT_TRUE(filter.offersAdd());
  // One character is removed at position 3, so "hydx" becomes "hyd" again.
  filter.edit("hydx", 3, 1, "");
  EXPECT_THAT(names(filter.shownList()), ElementsAre("Hydrocortisone", "HYDROXYZINE"))
      << "a deletion filters with what is left";
  EXPECT_FALSE(filter.offersAdd());
  // "ce" goes in at position 0 of "ti", giving "ceti". Put at the end it would give "tice", which
  // matches nothing.
  filter.edit("ti", 0, 0, "ce");
  EXPECT_THAT(names(filter.shownList()), ElementsAre("Cetirizine")) << "an insertion counts where it is made";
  filter.reset();
  EXPECT_EQ(filter.shownList().size(), 3u);
}

class SearchMedViewControllerTest : public MedicationsScreenTest {
 protected:
  // Notes what the picker hands back, in order, so a choice reported twice would show as two
  // entries.
  class Listener : public SearchMedViewControllerDelegate {
   public:
    void didSelectMedicine(platform::UIViewController&, const std::string& name, const std::string& medicineId) override {
      chosen.emplace_back(name, medicineId);
    }
    std::vector<std::pair<std::string, std::string>> chosen;
  };

  // The listener is set through pushScreen's callback, and the catalogue's reply is awaited so
  // that the tests start with the rows loaded.
  std::shared_ptr<SearchMedViewController> openPicker() {
    auto screen = pushScreen<SearchMedViewController>(
        "SearchMedViewController", [this](SearchMedViewController& picker) { picker.delegate = listener; });
    awaitReply(*screen);
    return screen;
  }
  static std::vector<std::string> rows(SearchMedViewController& screen) {
    std::vector<std::string> shown;
    for (int row = 0; row < screen.searchTableView->numberOfRows(0); ++row) {
      // A row without text is kept as an empty string, so positions still match the table.
      shown.push_back(screen.searchTableView->cellForRow({0, row})->textLabel()->text().value_or(""));
    }
    return shown;
  }

  // One listener serves the pickers a test opens, so a test that opens several has to clear
  // `chosen` in between.
  std::shared_ptr<Listener> listener = std::make_shared<Listener>();
};

TEST_F(SearchMedViewControllerTest, ATappedEntryIsHandedBackWithItsIdAndThePickerCloses) {
  backEnd.reply("GET", cataloguePath, ScriptedReply(200, catalogue));
  auto screen = openPicker();
  EXPECT_THAT(rows(*screen), ElementsAre("Hydrocortisone", "Cetirizine", "HYDROXYZINE"));
  EXPECT_TRUE(screen->nextBtnOutlt->isHidden());

  // Two letters are enough to narrow the list.
  ASSERT_TRUE(driver.type("#searchTextfield", "HY"));
  settle();
  EXPECT_THAT(rows(*screen), ElementsAre("Hydrocortisone", "HYDROXYZINE"));
  screen->searchTableView->simulateTapRow({0, 0});
  settle();
  // The catalogue's number 42 is handed back as text.
  EXPECT_THAT(listener->chosen, ElementsAre(std::pair<std::string, std::string>("Hydrocortisone", "42")));
  EXPECT_EQ(topScreen(), "Root");
}

// A typed name that matches nothing turns the hidden button into Add.
TEST_F(SearchMedViewControllerTest, ANameTheCatalogueLacksIsAddedAsTyped) {
  backEnd.reply("GET", cataloguePath, ScriptedReply(200, catalogue));
  auto screen = openPicker();
  ASSERT_TRUE(driver.type("#searchTextfield", "Zyrtec"));
  settle();
  EXPECT_FALSE(screen->nextBtnOutlt->isHidden());
  EXPECT_EQ(screen->nextBtnOutlt->title(platform::UIControlStateNormal), "Add");
  ASSERT_TRUE(driver.tap("#nextBtnOutlt"));
  settle();
  // The empty id tells a typed name from a catalogue entry.
  EXPECT_THAT(listener->chosen, ElementsAre(std::pair<std::string, std::string>("Zyrtec", "")));
  EXPECT_EQ(topScreen(), "Root");
}

TEST_F(SearchMedViewControllerTest, DeletingBackToACatalogueNameHandsBackThatEntry) {
  backEnd.reply("GET", cataloguePath, ScriptedReply(200, catalogue));
  auto screen = openPicker();
  // The extra "x" makes the name match nothing, so Add is offered first.
  ASSERT_TRUE(driver.type("#searchTextfield", "Cetirizinex"));
  settle();
  EXPECT_EQ(screen->nextBtnOutlt->title(platform::UIControlStateNormal), "Add");
  auto field = driver.find<platform::UITextField>("#searchTextfield");
  // The field is dereferenced next, so the test must stop here if it was not found.
  ASSERT_TRUE(field);
  (*field)->deleteBackward();
  settle();
  // The deletion leaves "Cetirizine", and the filter runs again on that text, so the offer to add
  // has to go.
  EXPECT_TRUE(screen->nextBtnOutlt->isHidden()) << "the name left is in the catalogue";
  EXPECT_THAT(rows(*screen), ElementsAre("Cetirizine"));
}

TEST_F(SearchMedViewControllerTest, TheCrossShowsTheWholeCatalogueThatATapThenHandsBack) {
  backEnd.reply("GET", cataloguePath, ScriptedReply(200, catalogue));
  auto screen = openPicker();
  ASSERT_TRUE(driver.type("#searchTextfield", "cet"));
  settle();
  ASSERT_THAT(rows(*screen), ElementsAre("Cetirizine"));
  ASSERT_TRUE(driver.tap("#btnSearchCross"));
  // The rows are read straight after the tap, so the cross must refresh the table at once.
  ASSERT_THAT(rows(*screen), ElementsAre("Hydrocortisone", "Cetirizine", "HYDROXYZINE"));
  // Row 0 was Cetirizine before the cross and is Hydrocortisone now. Handing back id 42 shows that
  // the tap reads the list on screen and not the earlier result.
  screen->searchTableView->simulateTapRow({0, 0});
  settle();
  EXPECT_THAT(listener->chosen, ElementsAre(std::pair<std::string, std::string>("Hydrocortisone", "42")));
}

// The field's own clear button differs from the cross: the text goes but the narrowed rows stay.
TEST_F(SearchMedViewControllerTest, TheFieldsClearButtonKeepsTheResultThatATapHandsBack) {
  backEnd.reply("GET", cataloguePath, ScriptedReply(200, catalogue));
  auto screen = openPicker();
  ASSERT_TRUE(driver.type("#searchTextfield", "cet"));
  settle();
  (*driver.find<platform::UITextField>("#searchTextfield"))->simulateClear();
  settle();
  EXPECT_EQ((*driver.find<platform::UITextField>("#searchTextfield"))->text(), "");
  ASSERT_THAT(rows(*screen), ElementsAre("Cetirizine"));
  // Row 0 must give Cetirizine with id 7. If the tap looked in the whole catalogue it would give
  // Hydrocortisone.
  screen->searchTableView->simulateTapRow({0, 0});
  settle();
  EXPECT_THAT(listener->chosen, ElementsAre(std::pair<std::string, std::string>("Cetirizine", "7")));
}

TEST_F(SearchMedViewControllerTest, ReturnBeforeAnySearchEmptiesTheListAndTheCrossBringsItBack) {
  backEnd.reply("GET", cataloguePath, ScriptedReply(200, catalogue));
  auto screen = openPicker();
  auto field = *driver.find<platform::UITextField>("#searchTextfield");
  // The field is tapped first so that it is being edited when Return is pressed.
  ASSERT_TRUE(driver.tap("#searchTextfield"));
  field->simulateReturn();
  settle();
  // Return switches to the search result, which is still empty because nothing was typed. The
  // cross goes back to the full list of three.
  EXPECT_TRUE(rows(*screen).empty());
  ASSERT_TRUE(driver.tap("#btnSearchCross"));
  settle();
  EXPECT_EQ(rows(*screen).size(), 3u);
}

TEST_F(SearchMedViewControllerTest, AFailedOrEmptyCatalogueStillLetsANameBeAdded) {
  struct Case {
    const char* reply;
    const char* alert;
  };
  // In turn: an error told in its own words, a reply without data, an entry lacking its drugName,
  // and an empty but valid catalogue, whose null alert means that none is expected.
  const Case cases[] = {
      {R"({"error":{"code":500,"message":"Catalogue down"}})", "Catalogue down"},
      {R"({"note":1})", "No Data found"},
      {R"({"data":[{"medicineId":1,"lastModifiedBy":"a","description":"d"}]})",
       "The data couldn't be read because it is missing."},
      {R"({"data":[]})", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    // The listener is shared by the turns of the loop, and the check at the end expects a single
    // choice.
    listener->chosen.clear();
    backEnd.reply("GET", cataloguePath, ScriptedReply(200, c.reply));
    auto screen = openPicker();
    if (c.alert) {
      EXPECT_EQ(alertTitle(), c.alert);
      EXPECT_EQ(alertButton(), "Retry");
      // Retry also closes the alert, so the field can be typed in afterwards.
      tapAlertButton("Retry");
    } else {
      EXPECT_TRUE(screen->searchTableView->isHidden());
    }
    // Two letters, because a single one would not start a search and so would not offer Add.
    ASSERT_TRUE(driver.type("#searchTextfield", "ab"));
    settle();
    ASSERT_TRUE(driver.tap("#nextBtnOutlt"));
    settle();
    EXPECT_THAT(listener->chosen, ElementsAre(std::pair<std::string, std::string>("ab", "")));
  }
}

// Notes the flag of each tap the row passes on, so both the number of taps and their value can be
// checked.
class SearchRowOwner : public SearchTableViewCellDelegate {
 public:
  void didTapSearchField(SearchTableViewCell&, bool tapped) override { taps.push_back(tapped); }
  std::vector<bool> taps;
};

// The row does not open the picker itself; it tells its delegate, and the cross clears the row's
// own text.
TEST_F(SearchMedViewControllerTest, TheQuestionRowAsksItsOwnerForThePicker) {
  auto cell = platform::UINib::named(SearchTableViewCell::nibName)->instantiate<SearchTableViewCell>();
  ASSERT_TRUE(cell);
  auto owner = std::make_shared<SearchRowOwner>();
  // A tap before an owner is set must do nothing and must not fail.
  cell->searchTapTarget->sendActions(platform::UIControlEventTouchUpInside);
  EXPECT_TRUE(owner->taps.empty());
  cell->delegate = owner;
  cell->searchTextfield->setText("Hydrocortisone");
  cell->searchTapTarget->sendActions(platform::UIControlEventTouchUpInside);
  // Exactly one entry: the tap made before the owner was set is not delivered late.
  EXPECT_THAT(owner->taps, ElementsAre(true));
  cell->btnSearchCross->sendActions(platform::UIControlEventTouchUpInside);
  EXPECT_EQ(cell->searchTextfield->text(), "");
  // With no text left there is nothing to clear, so the cross hides itself.
  EXPECT_TRUE(cell->btnSearchCross->isHidden());
}

}  // namespace
}  // namespace app
