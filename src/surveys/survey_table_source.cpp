#include "src/surveys/survey_table_source.h"

#include "platform/graphics/text_layout.h"
#include "src/base/palette.h"
#include "src/base/screen_font.h"
#include "src/components/checkbox_table_view_cell.h"
#include "src/components/dichotomous_table_view_cell.h"
#include "src/components/percent_answer.h"
#include "src/components/ques_table_view_cell.h"
#include "src/surveys/survey_question_text.h"

namespace app {

using platform::CGFloat;
using platform::IndexPath;
using platform::UITableView;
using platform::UITableViewCell;

namespace {

constexpr CGFloat kQuestionInsets = 2 * 16 + 2 * 8;
constexpr CGFloat kQuestionPadding = 2 * 8 + 2 * 4 + 8;

}  // namespace

int SurveyTableSource::numberOfRowsInSection(UITableView&, int) { return static_cast<int>(model_->question.rowCount()); }

std::shared_ptr<UITableViewCell> SurveyTableSource::cellForRowAt(UITableView& table, IndexPath indexPath) {
  const SurveyRowLook look = model_->question.rowLook(static_cast<std::size_t>(indexPath.row));
  std::shared_ptr<UITableViewCell> cell;
  if (look.type == QuesTypes::Quest) {
    auto row = table.dequeueReusableCell<QuesTableViewCell>(QuesTableViewCell::identifier, indexPath);
    if (auto label = row ? row->questLbl.lock() : nullptr) {
      label->setAttributedText(emphasisedQuestion(look.text, model_->question.indexQues));
    }
    cell = row;
  } else if (look.type) {
    cell = choiceCell(table, indexPath, look);
  }
  if (!cell) cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::defaultStyle, std::nullopt);
  cell->selectionStyle = UITableViewCell::SelectionStyle::none;
  return cell;
}

std::shared_ptr<UITableViewCell> SurveyTableSource::choiceCell(UITableView& table, IndexPath indexPath,
                                                             const SurveyRowLook& look) {
  auto self = shared_from_this();
  switch (*look.type) {
    case QuesTypes::MCQ:
    case QuesTypes::Dichotomous: {
      auto cell = table.dequeueReusableCell<DichotomousTableViewCell>(DichotomousTableViewCell::identifier, indexPath);
      if (!cell) return nullptr;
      cell->ansLbl->setText(look.text);
      cell->ansLbl->setTextColor(look.chosen ? platform::UIColor::white() : platform::UIColor::black());
      cell->ansView->setBackgroundColor(look.chosen ? appCyan() : appLightGray());
      return cell;
    }
    case QuesTypes::Radio:
    case QuesTypes::Checkbox: {
      auto cell = table.dequeueReusableCell<CheckboxTableViewCell>(CheckboxTableViewCell::identifier, indexPath);
      if (!cell) return nullptr;
      const bool radio = look.type == QuesTypes::Radio;
      const char* image = radio ? (look.chosen ? "radio-checked" : "radio-btn")
                                : (look.chosen ? "checkbox_checked" : "checkbox");
      cell->selectOptionBtn->setImage(platform::UIImage::named(image));
      // The check-box images are drawn white, for dark backgrounds; a navy tile keeps them visible.
      cell->selectOptionBtn->setBackgroundColor(radio ? platform::UIColor::clear() : appNavy());
      cell->optionLbl->setText(look.text);
      return cell;
    }
    case QuesTypes::OpenEnd:
    case QuesTypes::Scroll:
    case QuesTypes::FillIn: {
      auto cell = table.dequeueReusableCell<OpenEndTableViewCell>(OpenEndTableViewCell::identifier, indexPath);
      if (!cell) return nullptr;
      if (look.type == QuesTypes::OpenEnd) {
        const bool percent = model_->question.surveytitle == "PREPI";
        cell->blankTextField->setPlaceholder(percent ? kPercentPlaceholder : "Fill in the blank");
        cell->blankTextField->setKeyboardType(percent ? platform::UIKeyboardType::asciiCapableNumberPad
                                                      : platform::UIKeyboardType::defaultType);
      }
      cell->emailTextView->setHidden(true);
      cell->delegate = std::static_pointer_cast<OpenEndTableViewCellDelegate>(self);
      // A redraw while the participant types leaves the field to them.
      if (!cell->blankTextField->isFirstResponder()) {
        cell->blankTextField->setText(look.fieldText);
        cell->textFieldStr = look.fieldText;
      }
      return cell;
    }
    case QuesTypes::Slider: {
      auto cell = table.dequeueReusableCell<StepSliderTableViewCell>(StepSliderTableViewCell::identifier, indexPath);
      if (!cell) return nullptr;
      cell->delegate = std::static_pointer_cast<StepSliderTableViewCellDelegate>(self);
      cell->showStep(look.stepIndex, look.stepMoved);
      return cell;
    }
    case QuesTypes::Scale: {
      auto cell = table.dequeueReusableCell<ScaleTableViewCell>(ScaleTableViewCell::identifier, indexPath);
      if (!cell) return nullptr;
      cell->delegate = std::static_pointer_cast<ScaleTableViewCellDelegate>(self);
      cell->showValue(look.rulerValue);
      return cell;
    }
    case QuesTypes::Quest:
      break;
  }
  return nullptr;
}

// The platform sizes no row by its content, so the question row is measured here; the answer
// rows have the heights their cells are laid out for.
CGFloat SurveyTableSource::heightForRowAt(UITableView& table, IndexPath indexPath) {
  if (indexPath.row == 0) {
    const CGFloat width = table.bounds().width() - kQuestionInsets;
    const auto size = platform::measureText(model_->question.questListData, screenFont("Roboto-Bold", 18), width, 0);
    return size.height + kQuestionPadding;
  }
  switch (quesTypeFromString(model_->question.cellType).value_or(QuesTypes::Quest)) {
    case QuesTypes::Scale:
      return 200;
    case QuesTypes::Slider:
      return 140;
    case QuesTypes::OpenEnd:
    case QuesTypes::Scroll:
    case QuesTypes::FillIn:
      return 80;
    default:
      return 64;
  }
}

void SurveyTableSource::didSelectRowAt(UITableView& table, IndexPath indexPath) {
  model_->selectRow(static_cast<std::size_t>(indexPath.row));
  table.reloadData();
}

void SurveyTableSource::scrollViewDidScroll(platform::UIScrollView& scrollView) {
  handleScroll(scrollView.contentOffset().y);
}

void SurveyTableSource::blankTextDidEndEditing(OpenEndTableViewCell&, const std::string& text) {
  model_->textEntered(text);
}

void SurveyTableSource::blankTextWasRefused(OpenEndTableViewCell&) { model_->textRefused(); }

void SurveyTableSource::stepDidChange(const std::string& value) { model_->stepChanged(value); }

void SurveyTableSource::scaleValueDidChange(const std::string& value) { model_->scaleChanged(value); }

}  // namespace app
