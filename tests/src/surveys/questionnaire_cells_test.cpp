// The answer cells the other questionnaires place: what each reports to its owner, in order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/nib.h"
#include "src/components/free_text_choice_cells.h"
#include "src/components/free_text_table_view_cell.h"
#include "src/components/frequency_table_view_cell.h"
#include "src/components/open_end_table_view_cell.h"
#include "src/components/partial_text_table_view_cell.h"
#include "src/components/slider_table_view_cell.h"
#include "src/components/text_opt_table_view_cell.h"
#include "tests/src/signin/sign_in_screen_test.h"

namespace app {
namespace {

// Writes every report into one journal.
class Owner : public DichotomousFreeTextTableViewCellDelegate,
              public TextCheckboxTableViewCellDelegate,
              public FreeTextTableViewCellDelegate,
              public PartialTextTableViewCellDelegate,
              public FrequencyTableViewCellDelegate,
              public TextOptTableViewCellDelegate,
              public SliderTableViewCellDelegate {
 public:
  // The quotes show where the text begins and ends, so an empty one still stands out, as in "other
  // '' 0".
  void otherOptionTextDidEndEditing(const std::string& text, std::size_t index) override {
    note("other '" + text + "' " + std::to_string(index));
  }
  void selectOptionWithText(std::size_t index) override { note("select " + std::to_string(index)); }
  void otherTextDidEndEditing(const std::string& text, std::size_t index) override {
    note("end '" + text + "' " + std::to_string(index));
  }
  void reloadOtherRow() override { note("reload"); }
  void selectOtherChoice(std::size_t index) override { note("tick " + std::to_string(index)); }
  void showDatePicker(FreeTextTableViewCell&, const std::string& action) override { note("date " + action); }
  void timesDidEndEditing(const std::string& text) override { note("times " + text); }
  // The two further strings are dropped; the journal keeps only the composed text.
  void frequencyDidChange(FrequencyTableViewCell&, const std::string& text, const std::string&,
                          const std::string&) override {
    note("frequency '" + text + "'");
  }
  void heightDidChange(FrequencyTableViewCell&, const std::string& text, const std::string&,
                       const std::string&) override {
    note("height '" + text + "'");
  }
  // Two of the delegates declare showUnitOptions, told apart by the type of the cell. The words
  // "units" and "unit list" keep them apart in the journal too.
  void showUnitOptions(FrequencyTableViewCell&, const std::string& action) override { note("units " + action); }
  void valueDidEndEditing(TextOptTableViewCell&, const std::string& text) override { note("value " + text); }
  void showUnitOptions(TextOptTableViewCell&, const std::string& action) override { note("unit list " + action); }
  void sliderValueDidChange(SliderTableViewCell&, const std::string& value) override { note("slider " + value); }

  void note(std::string entry) { journal.push_back(std::move(entry)); }
  std::vector<std::string> journal;
};

class QuestionnaireCellsTest : public SignInScreenTest {
 protected:
  void SetUp() override {
    SignInScreenTest::SetUp();
    root = std::make_shared<SceneDouble>("Root");
    show(root);
    settle();
  }
  // The cell from its nib, placed on a screen so its fields can take the focus.
  template <class Cell>
  std::shared_ptr<Cell> place(const char* name) {
    auto made = platform::UINib::named(name)->instantiate<Cell>();
    made->setFrame({0, 100, 390, 120});
    root->view()->addSubview(made);
    made->layoutIfNeeded();
    return made;
  }
  // Returns the journal and empties it, so each check sees only what was reported since the last
  // one. Calls whose result is ignored throw away the reports made while a field takes the focus.
  std::vector<std::string> take() {
    auto taken = owner->journal;
    owner->journal.clear();
    return taken;
  }
  using Journal = std::vector<std::string>;

  std::shared_ptr<SceneDouble> root;
  std::shared_ptr<Owner> owner = std::make_shared<Owner>();
};

TEST_F(QuestionnaireCellsTest, AMultipleChoiceFieldSelectsItsChoiceAsTypingStarts) {
  auto cell = place<DichotomousFreeTextTableViewCell>(DichotomousFreeTextTableViewCell::identifier);
  cell->delegate = owner;
  cell->optionLbl->setText("Other");
  // Opens the text field with empty text; its height constraint must then stand at 50.
  cell->showOtherTextField("");
  EXPECT_EQ(cell->blankFieldHeight->constant(), 50);
  cell->blankTextField->becomeFirstResponder();
  cell->textFieldDidChangeSelection(*cell->blankTextField);
  EXPECT_EQ(take(), (Journal{"other '' 0", "select 0"})) << "an unset index reports 0";
  // With an index set, the first character reports the text and selects the row. The second is
  // silent, and the whole text follows when editing ends: 'O', nothing, then 'Oa'.
  cell->index = 3;
  cell->blankTextField->insertText("O");
  EXPECT_EQ(take(), (Journal{"other 'O' 3", "select 3"}));
  cell->blankTextField->insertText("a");
  EXPECT_TRUE(take().empty());
  cell->blankTextField->resignFirstResponder();
  EXPECT_EQ(take(), (Journal{"other 'Oa' 3"}));
  // The text is set back to empty, the state that did report at the start of the test, so the flag
  // alone must be what keeps the row silent.
  cell->isOtherTxtField = true;
  cell->blankTextField->setText("");
  cell->textFieldDidChangeSelection(*cell->blankTextField);
  EXPECT_TRUE(take().empty()) << "a row already showing typed text selects nothing";
}

TEST_F(QuestionnaireCellsTest, ACheckBoxFieldTicksItsRowAtEveryCaretMove) {
  auto cell = place<FreeTextCheckboxTableViewCell>(FreeTextCheckboxTableViewCell::identifier);
  cell->optionLbl->setText("Other");
  cell->showOtherTextField("");
  EXPECT_FALSE(cell->selectOptionBtn->image());
  // No owner is set yet: the cell has to draw its own tick without one.
  cell->blankTextField->becomeFirstResponder();
  cell->blankTextField->insertText("a");
  EXPECT_TRUE(cell->selectOptionBtn->image()) << "ticks without an owner";
  cell->delegate = owner;
  cell->index = 2;
  cell->blankTextField->insertText("b");
  EXPECT_EQ(take(), (Journal{"tick 2"}));
  // The text shrinks from "ab" to "a". The caret move ticks the row once more, and the deletion
  // adds a reload after it.
  cell->blankTextField->deleteBackward();
  EXPECT_EQ(take(), (Journal{"tick 2", "reload"}));
  cell->blankTextField->resignFirstResponder();
  EXPECT_EQ(take(), (Journal{"end 'a' 2"}));
}

TEST_F(QuestionnaireCellsTest, AFrequencyReportsBeforeAndAfterEachKeyAndOpensItsListOncePerInterval) {
  auto cell = place<FrequencyTableViewCell>(FrequencyTableViewCell::identifier);
  cell->delegate = owner;
  cell->numTimesField->becomeFirstResponder();
  // Discards whatever taking the focus reported, so the next check sees the key alone.
  take();
  cell->numTimesField->insertText("2");
  // One key gives two reports, the first with the text before it and the second with the text
  // after it. The text joins the count, " times every ", the interval and a space, so an empty
  // interval leaves two spaces at the end.
  EXPECT_EQ(take(), (Journal{"frequency ' times every  '", "frequency '2 times every  '"}));
  cell->otherTimesField->becomeFirstResponder();
  take();
  cell->otherTimesField->insertText("3");
  // The first interval typed also opens the unit list, after both reports.
  EXPECT_EQ(take(), (Journal{"frequency '2 times every  '", "frequency '2 times every 3 '", "units open"}));
  // Deleting and retyping 3 passes through an empty interval, yet the list must stay shut; only 4,
  // a different interval, opens it again. Entries are counted because these keys add frequency
  // reports of their own.
  cell->otherTimesField->deleteBackward();
  cell->otherTimesField->insertText("3");
  Journal again = take();
  EXPECT_EQ(std::count(again.begin(), again.end(), "units open"), 0) << "the same interval does not reopen it";
  cell->otherTimesField->deleteBackward();
  cell->otherTimesField->insertText("4");
  again = take();
  EXPECT_EQ(std::count(again.begin(), again.end(), "units open"), 1);
  EXPECT_EQ(cell->textFieldStr, "2 times every 4 ");
}

TEST_F(QuestionnaireCellsTest, AHeightComposesFeetAndInchesAndNeverAsksForUnits) {
  auto cell = place<FrequencyTableViewCell>(FrequencyTableViewCell::identifier);
  cell->delegate = owner;
  // The flag turns the same cell from a frequency into a height: reports go to heightDidChange and
  // the text is composed of feet and inches.
  cell->isHeightSel = true;
  // Set in code and not typed, so the feet must be read from the field when the inches change.
  cell->numTimesField->setText("5");
  cell->otherTimesField->becomeFirstResponder();
  take();
  cell->otherTimesField->insertText("7");
  EXPECT_EQ(take(), (Journal{"height '5 feet  inches'", "height '5 feet 7 inches'"}));
  // A height has no unit to choose, so the button must neither ask the owner for a list nor raise
  // the alert that a frequency shows.
  ASSERT_TRUE(driver.tap("#dropdownBtn"));
  settle();
  EXPECT_FALSE(driver.currentAlert());
  EXPECT_TRUE(take().empty());
}

TEST_F(QuestionnaireCellsTest, UnitsAreOfferedOnlyOnceAValueIsTyped) {
  auto frequency = place<FrequencyTableViewCell>(FrequencyTableViewCell::identifier);
  frequency->delegate = owner;
  // The count is filled but the interval is still empty, and that is enough to refuse the units.
  frequency->numTimesField->setText("2");
  ASSERT_TRUE(driver.tap("#dropdownBtn"));
  EXPECT_EQ(alertTitle(), "Please enter value before selecting unit");
  EXPECT_EQ(alertButton(), "OK");
  dismissAlert();
  // With this flag the same half-filled cell opens the list at once, without the alert.
  frequency->isFromHistory = true;
  ASSERT_TRUE(driver.tap("#dropdownBtn"));
  EXPECT_EQ(take(), (Journal{"units open"}));
  // Both cells have a #dropdownBtn and are placed at the same frame. The first has to go, or the
  // tap by name could reach the wrong button.
  frequency->removeFromSuperview();

  auto value = place<TextOptTableViewCell>(TextOptTableViewCell::identifier);
  // No owner is set yet, so the alert must come from the cell itself.
  ASSERT_TRUE(driver.tap("#dropdownBtn"));
  EXPECT_EQ(alertTitle(), "Please enter value before selecting unit");
  dismissAlert();
  value->delegate = owner;
  value->freeField->becomeFirstResponder();
  value->freeField->insertText("70");
  // Leaving the field reports the value, which is why "value 70" stands before the unit list in
  // the journal.
  value->freeField->resignFirstResponder();
  ASSERT_TRUE(driver.tap("#dropdownBtn"));
  EXPECT_EQ(take(), (Journal{"value 70", "unit list open"}));
}

TEST_F(QuestionnaireCellsTest, DateCountAndSliderRowsReportToTheirOwners) {
  auto date = place<FreeTextTableViewCell>(FreeTextTableViewCell::identifier);
  date->delegate = owner;
  // The tap asks the owner for a date picker, and the field must not keep the focus as a field for
  // typing would.
  ASSERT_TRUE(driver.tap("#dateField"));
  EXPECT_FALSE(date->dateField->isFirstResponder());
  EXPECT_EQ(take(), (Journal{"date open"}));
  date->removeFromSuperview();

  auto count = place<PartialTextTableViewCell>(PartialTextTableViewCell::identifier);
  count->delegate = owner;
  count->numTimesField->becomeFirstResponder();
  // textFieldStr follows each change, but the owner hears of the count only when the field gives
  // up the focus.
  count->numTimesField->insertText("12");
  EXPECT_EQ(count->textFieldStr, "12");
  count->numTimesField->resignFirstResponder();
  EXPECT_EQ(take(), (Journal{"times 12"}));

  auto slider = place<SliderTableViewCell>(SliderTableViewCell::identifier);
  slider->delegate = owner;
  // 6.8 is cut down to 6 and not rounded to 7. The report and the end label both show the cut
  // value with one decimal, "6.0".
  slider->inputSlider->simulateSlide(6.8f);
  EXPECT_FLOAT_EQ(slider->inputSlider->value(), 6.0f);
  EXPECT_EQ(take(), (Journal{"slider 6.0"}));
  EXPECT_EQ(slider->endLbl->text(), "6.0");
}

// The date keeps clear of its field's border, and the long address placeholder is drawn small
// enough to be read whole; a short one keeps the field's font.
TEST_F(QuestionnaireCellsTest, DatesAndPlaceholdersFitTheirFields) {
  auto date = place<FreeTextTableViewCell>(FreeTextTableViewCell::identifier);
  EXPECT_GE(date->dateField->textRect(date->dateField->bounds()).minX(), 8) << "the text stands off the border";

  auto open = place<OpenEndTableViewCell>(OpenEndTableViewCell::identifier);
  // Gives the font of the placeholder's first run, or nothing if there is no styled placeholder or
  // it has no runs. It reads the field anew at each call, since a layout can change the font.
  const auto placeholderFont = [&open] {
    const auto& placeholder = open->blankTextField->attributedPlaceholder();
    return placeholder && !placeholder->runs().empty() ? placeholder->runs().front().attributes.font : std::nullopt;
  };
  open->blankTextField->setPlaceholder("Fill in the blank");
  open->layoutIfNeeded();
  // Must hold before the font is dereferenced on the next line.
  ASSERT_TRUE(placeholderFont());
  EXPECT_EQ(placeholderFont()->pointSize(), open->blankTextField->font().pointSize());

  const std::string address = "Number and Street, Unit/Apartment #, City, State, Zip Code";
  open->blankTextField->setPlaceholder(address);
  // Marks the cell for layout explicitly. Otherwise layoutIfNeeded could find nothing to do and
  // leave the font as it was for the short placeholder.
  open->setNeedsLayout();
  open->layoutIfNeeded();
  ASSERT_TRUE(placeholderFont());
  EXPECT_EQ(open->blankTextField->placeholder(), address) << "the words stay as they are";
  // The width the field really grants its placeholder. The address must fit into it, and the size
  // check after it shows that the fit came from a smaller font and not from a wide field.
  const auto box = open->blankTextField->placeholderRect(open->blankTextField->bounds());
  EXPECT_LE(placeholderFont()->widthOf(address), box.width());
  EXPECT_LT(placeholderFont()->pointSize(), open->blankTextField->font().pointSize());
}

}  // namespace
}  // namespace app
