// What the survey answer cells report to their owners, in order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/nib.h"
#include "src/components/open_end_table_view_cell.h"
#include "src/components/scale_table_view_cell.h"
#include "src/components/step_slider_table_view_cell.h"
#include "src/surveys/survey_scenes.h"
#include "tests/src/signin/sign_in_screen_test.h"

namespace app {
namespace {

// Writes every report into one journal.
class JournalOwner : public StepSliderTableViewCellDelegate,
                     public ScaleTableViewCellDelegate,
                     public OpenEndTableViewCellDelegate {
 public:
  void stepDidChange(const std::string& value) override { journal.push_back("step " + value); }
  void scaleValueDidChange(const std::string& value) override { journal.push_back("scale " + value); }
  void blankTextDidEndEditing(OpenEndTableViewCell&, const std::string& text) override {
    journal.push_back("text " + text);
  }
  void blankTextWasRefused(OpenEndTableViewCell&) override { journal.push_back("refused"); }
  // Entries stand in the order of the reports, and each begins with a word for the callback that
  // wrote it, so one comparison checks kind, value and order.
  std::vector<std::string> journal;
};

class AnswerCellsTest : public SignInScreenTest {
 protected:
  // Lays the cell out at a fixed frame, because no table view is there to give it a size and the
  // tests read its subviews straight away.
  template <class Cell>
  std::shared_ptr<Cell> cell(const char* name) {
    auto made = platform::UINib::named(name)->instantiate<Cell>();
    made->setFrame({0, 0, 390, 150});
    made->layoutIfNeeded();
    return made;
  }
  std::shared_ptr<JournalOwner> owner = std::make_shared<JournalOwner>();
};

// Looks at the first character only, so it suits labels styled as a whole.
bool isBold(const platform::NSAttributedString& label) {
  return label.attributesAt(0).font == platform::UIFont::boldSystemFont(18);
}

TEST_F(AnswerCellsTest, TheStepSliderReportsTheIndexAndEmphasisesIt) {
  auto slider = cell<StepSliderTableViewCell>(StepSliderTableViewCell::identifier);
  // Eleven steps make the indices 0 to 10, and 5 is bold before anything is selected.
  ASSERT_EQ(slider->stepSliderView->maxCount(), 11u);
  EXPECT_TRUE(isBold(slider->stepSliderView->labels()[5]));
  slider->delegate = owner;
  slider->stepSliderView->simulateSelect(7);
  EXPECT_EQ(owner->journal, std::vector<std::string>{"step 7"});
  EXPECT_EQ(slider->endLbl->text(), "7") << "the step the thumb is on";
  // Exactly one label may be bold. With 7 selected, label 5 must have lost its emphasis.
  for (std::size_t i = 0; i < 11; ++i) EXPECT_EQ(isBold(slider->stepSliderView->labels()[i]), i == 7) << i;

  // Without an owner it still restyles and writes the end label.
  slider->delegate.reset();
  slider->stepSliderView->simulateSelect(2);
  EXPECT_EQ(slider->endLbl->text(), "2");
  EXPECT_EQ(owner->journal.size(), 1u);

  // An answer the owner draws moves the thumb and the bold label and reports nothing; the end
  // label names the step only once the participant has moved the thumb on that question.
  slider->delegate = owner;
  // The end label read "2" after the last selection. Passing false puts "10" back, and passing
  // true writes the step, "4"; the thumb stands at 4 either way.
  slider->showStep(4, false);
  EXPECT_EQ(slider->stepSliderView->index(), 4u);
  EXPECT_EQ(slider->endLbl->text(), "10");
  for (std::size_t i = 0; i < 11; ++i) EXPECT_EQ(isBold(slider->stepSliderView->labels()[i]), i == 4) << i;
  slider->showStep(4, true);
  EXPECT_EQ(slider->endLbl->text(), "4");
  // Still the single entry from selecting 7, so neither showStep call reported.
  EXPECT_EQ(owner->journal.size(), 1u);
}

TEST_F(AnswerCellsTest, TheRulerReportsWholeValuesUpToAHundred) {
  auto scale = cell<ScaleTableViewCell>(ScaleTableViewCell::identifier);
  scale->delegate = owner;
  ASSERT_EQ(scale->scaleSelectionView->scrollViews().size(), 1u);
  auto ruler = scale->scaleSelectionView->scrollViews().front();
  // The ruler follows its measurement, which starts at 0 (the answer a fresh row records).
  EXPECT_EQ(ruler->currentValue, 0.0f);
  EXPECT_EQ(ruler->range().location, 0.0f);
  // The ruler runs past the largest answer, so it can stand at a value that must not be reported.
  EXPECT_EQ(ruler->range().length, 105.0f);
  EXPECT_TRUE(scale->scaleSelectionView->segmentControl()->isHidden());
  // Setting currentValue is followed by the action that announces it. 64 and 100 are reported
  // without decimals, while 103 lies on the ruler but above a hundred and gives no report.
  for (float value : {64.0f, 100.0f, 103.0f}) {
    ruler->currentValue = value;
    ruler->sendActions(platform::UIControlEventValueChanged);
  }
  EXPECT_EQ(owner->journal, (std::vector<std::string>{"scale 64", "scale 100"}));

  // The ruler is read only after the cell and then the view inside it have been laid out.
  scale->showValue(37);
  scale->layoutIfNeeded();
  scale->scaleSelectionView->layoutIfNeeded();
  EXPECT_EQ(ruler->currentValue, 37.0f);
}

TEST_F(AnswerCellsTest, TheTextCellReportsAtTheEndOfEditingAndChecksPercentFields) {
  auto text = cell<OpenEndTableViewCell>(OpenEndTableViewCell::identifier);
  EXPECT_EQ(text->blankTextField->placeholder(), "Fill in the blank");
  text->delegate = owner;
  text->blankTextField->setText("250");
  // The field's delegate methods are called directly, so this part needs neither focus nor a
  // screen.
  text->textFieldDidChangeSelection(*text->blankTextField);
  EXPECT_EQ(text->textFieldStr, "250");
  EXPECT_TRUE(owner->journal.empty()) << "typing reports nothing";
  text->textFieldDidEndEditing(*text->blankTextField);
  // 250 passes because the field still has its plain placeholder.
  EXPECT_EQ(owner->journal, std::vector<std::string>{"text 250"});

  owner->journal.clear();
  // Refusals raise an alert, which needs a shown screen to appear on.
  auto root = std::make_shared<SceneDouble>("Root");
  show(root);
  // These words are what turn the range check on for the same cell, so changing them in one place
  // only would let values such as 250 through.
  text->blankTextField->setPlaceholder("Please enter value (0 - 100)");
  // 101 and -3 lie outside 0 to 100 and are refused. An empty text is accepted as no answer, and
  // the bound 100 is still allowed.
  for (const char* typed : {"101", "-3", "", "100"}) {
    text->blankTextField->setText(typed);
    text->textFieldDidEndEditing(*text->blankTextField);
    // An alert is checked only if one came up; the journal at the end settles which inputs were
    // refused.
    if (driver.currentAlert()) {
      EXPECT_EQ(driver.alert()->title, "Please enter a number from 0 to 100.");
      EXPECT_EQ(driver.alert()->buttons.front(), "Ok");
      dismissAlert();
    }
  }
  EXPECT_EQ(owner->journal, (std::vector<std::string>{"refused", "refused", "text ", "text 100"}));
}

}  // namespace
}  // namespace app
