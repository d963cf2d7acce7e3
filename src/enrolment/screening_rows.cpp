/*
 * Draws the rows of one screening question into a table and hands the user's input back to the
 * view model. Each row is looked up afresh as a ScreeningRowLook, whose kind picks both the cell
 * type and the row height, so the switches in cellForRowAt and heightForRowAt have to cover the
 * same kinds. Free-text, slider and scale cells report through delegate callbacks that end in the
 * model, while a tap goes through selectRow and a full reload. No row state is kept here.
 */
#include "src/enrolment/screening_rows.h"

#include "platform/graphics/image.h"
#include "platform/graphics/text_layout.h"
#include "src/base/palette.h"
#include "src/base/screen_font.h"
#include "src/components/checkbox_table_view_cell.h"
#include "src/components/dichotomous_table_view_cell.h"
#include "src/components/ques_table_view_cell.h"

namespace app {

using platform::CGFloat;
using RowKind = ScreeningRowLook::Kind;

namespace {

// The question row's card and label insets around the text.
constexpr CGFloat kQuestionInsets = 48;
// Added to the measured height, whereas kQuestionInsets comes off the width before measuring.
constexpr CGFloat kQuestionPadding = 32;

}  // namespace

int ScreeningRows::numberOfRowsInSection(platform::UITableView&, int) {
  return static_cast<int>(model_->question.rowCount());
}

std::shared_ptr<platform::UITableViewCell> ScreeningRows::cellForRowAt(platform::UITableView& table,
                                                                       platform::IndexPath indexPath) {
  const ScreeningRowLook look = model_->question.rowLook(static_cast<std::size_t>(indexPath.row));
  std::shared_ptr<platform::UITableViewCell> shown;
  switch (look.kind) {
    case RowKind::question: {
      auto cell = table.dequeueReusableCell<QuesTableViewCell>(QuesTableViewCell::identifier, indexPath);
      // The label is held weakly and has to be locked first; without a cell or label the text is
      // skipped.
      if (auto label = cell ? cell->questLbl.lock() : nullptr) label->setText(look.text);
      shown = cell;
      break;
    }
    case RowKind::choice: {
      auto cell = table.dequeueReusableCell<DichotomousTableViewCell>(DichotomousTableViewCell::identifier, indexPath);
      if (cell) {
        cell->ansLbl->setText(look.text);
        // Both colours are set for either state, because a reused cell may still carry the look of
        // the row it showed before.
        cell->ansLbl->setTextColor(look.chosen ? platform::UIColor::white() : platform::UIColor::black());
        cell->ansView->setBackgroundColor(look.chosen ? appCyan() : appLightGray());
      }
      shown = cell;
      break;
    }
    case RowKind::checkbox: {
      auto cell = table.dequeueReusableCell<CheckboxTableViewCell>(CheckboxTableViewCell::identifier, indexPath);
      if (cell) {
        cell->selectOptionBtn->setImage(platform::UIImage::named(look.chosen ? "checkbox_checked" : "checkbox"));
        cell->optionLbl->setText(look.text);
      }
      shown = cell;
      break;
    }
    case RowKind::freeText: {
      auto cell = table.dequeueReusableCell<OpenEndTableViewCell>(OpenEndTableViewCell::identifier, indexPath);
      if (cell) {
        // The cell type carries two inputs; this row needs the single-line field, so both hidden
        // flags are set.
        cell->emailTextView->setHidden(true);
        cell->blankTextField->setHidden(false);
        cell->delegate = std::static_pointer_cast<OpenEndTableViewCellDelegate>(shared_from_this());
        cell->blankTextField->setText(look.fieldText);
        // The cell's own copy of the text is set with the field, so a reused cell does not keep
        // another row's answer.
        cell->textFieldStr = look.fieldText;
      }
      shown = cell;
      break;
    }
    case RowKind::slider: {
      auto cell = table.dequeueReusableCell<StepSliderTableViewCell>(StepSliderTableViewCell::identifier, indexPath);
      if (cell) {
        cell->delegate = std::static_pointer_cast<StepSliderTableViewCellDelegate>(shared_from_this());
        // The value becomes an unsigned step index, so it has to be zero or more.
        cell->showStep(static_cast<std::size_t>(look.value), look.moved);
      }
      shown = cell;
      break;
    }
    case RowKind::scale: {
      auto cell = table.dequeueReusableCell<ScaleTableViewCell>(ScaleTableViewCell::identifier, indexPath);
      if (cell) {
        cell->delegate = std::static_pointer_cast<ScaleTableViewCellDelegate>(shared_from_this());
        cell->showValue(look.value);
      }
      shown = cell;
      break;
    }
    case RowKind::empty:
      break;
  }
  // A plain cell covers the empty kind and a failed dequeue, so the table never receives null.
  if (!shown) shown = std::make_shared<platform::UITableViewCell>();
  return shown;
}

CGFloat ScreeningRows::heightForRowAt(platform::UITableView& table, platform::IndexPath indexPath) {
  const ScreeningRowLook look = model_->question.rowLook(static_cast<std::size_t>(indexPath.row));
  switch (look.kind) {
    case RowKind::question: {
      // A table 390 wide leaves 342 for the text; text measured 50 high then makes a row of 82.
      const CGFloat width = table.bounds().width() - kQuestionInsets;
      return platform::measureText(look.text, screenFont("Roboto-Regular", 20), width, 0).height + kQuestionPadding;
    }
    case RowKind::choice:
    case RowKind::checkbox:
      return 64;
    case RowKind::freeText:
      return 80;
    case RowKind::slider:
      return 140;
    case RowKind::scale:
      return 200;
    case RowKind::empty:
      return 0;
  }
  return 0;
}

void ScreeningRows::didSelectRowAt(platform::UITableView& table, platform::IndexPath indexPath) {
  model_->selectRow(indexPath.row);
  // The reload makes cellForRowAt ask for every visible look again, so a choice that changes other
  // rows shows on them too.
  table.reloadData();
}

void ScreeningRows::scrollViewDidScroll(platform::UIScrollView& scrollView) {
  model_->handleScroll(scrollView.contentOffset().y);
}

void ScreeningRows::blankTextDidEndEditing(OpenEndTableViewCell&, const std::string& text) {
  model_->textDidEndEditing(text);
}

void ScreeningRows::stepDidChange(const std::string& value) { model_->valueDidChange(value); }

// Slider and scale answers both reach the model as text through valueDidChange, and no reload is
// asked for here, unlike after a tap.
void ScreeningRows::scaleValueDidChange(const std::string& value) { model_->valueDidChange(value); }

}  // namespace app
