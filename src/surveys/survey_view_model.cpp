#include "src/surveys/survey_view_model.h"

#include "platform/graphics/text_layout.h"
#include "src/base/palette.h"
#include "src/base/screen_font.h"
#include "src/components/ques_table_view_cell.h"
#include "src/network/data_view_model.h"
#include "src/network/router.h"
#include "src/components/checkbox_table_view_cell.h"
#include "src/components/dichotomous_table_view_cell.h"
#include "src/components/percent_answer.h"
#include "src/surveys/survey_question_text.h"

namespace app {

using platform::CGFloat;
using platform::IndexPath;
using platform::UITableView;
using platform::UITableViewCell;

namespace {

// What a reply that is neither a step nor an error text (an error envelope) becomes, so the
// screen says "check network".
constexpr const char* kUnreadableReply = "internet issue";
// A step without an information member cannot be shown; the screen still hears of it.
constexpr const char* kStepWithoutInformation = "No Data found";

constexpr CGFloat kQuestionInsets = 2 * 16 + 2 * 8;
constexpr CGFloat kQuestionPadding = 2 * 8 + 2 * 4 + 8;

}  // namespace

void SurveyViewModel::saveSurveyAnswer(const std::string& surveyId, const std::string& direction,
                                       Completion completion) {
  submitAnswer(surveyId, direction, std::move(completion), &WebApiType::SaveSurvey,
               &DataViewModel::decodeSurveyAnswerReply);
}

void SurveyViewModel::saveFlareSurveyAnswer(const std::string& surveyId, const std::string& direction,
                                            Completion completion) {
  submitAnswer(surveyId, direction, std::move(completion), &WebApiType::SaveFlareSurvey,
               &DataViewModel::decodeFlareSurveyAnswerReply);
}

void SurveyViewModel::submitAnswer(const std::string& surveyId, const std::string& direction, Completion completion,
                                   WebApiType (*route)(TextParameters), Decoder decoder) {
  const SurveyAnswerTexts answer = question.compose();
  TextParameters body{{"surveyId", surveyId},
                      {"answer", answer.answer},
                      {"answerDescription", answer.answerDescription},
                      {"forward", direction}};
  std::weak_ptr<SurveyViewModel> weak = weak_from_this();
  Router().requestJSON(route(std::move(body)), [weak, decoder, completion = std::move(completion)](
                                                   auto reply, auto response, auto failure) {
    decoder(reply, response, failure, [&weak, &completion](auto model, auto, auto text) {
      if (auto self = weak.lock()) self->applySurveyReply(model, text, completion);
    });
  });
}

// Every reply ends in one call of the completion, so the screen always takes its indicator down.
void SurveyViewModel::applySurveyReply(const std::optional<SurveyDataModel>& model,
                                       const std::optional<std::string>& errorText, const Completion& completion) {
  if (!model) return completion(errorText ? *errorText : kUnreadableReply);
  const SurveyDataClass& step = model->data;
  if (!step.information) return completion(kStepWithoutInformation);
  const bool replaced = question.applyStep(step);
  if (auto screen = delegate.lock()) {
    screen->applyQuestionReply(question.indexQues, question.isLastQues.value_or(false), step.message.value_or(""),
                               *step.information, step.totalQuestions.value_or(0), step.skipCount.value_or(0));
  }
  question.resetAnswer(replaced);
  completion(std::nullopt);
}

int SurveyViewModel::numberOfRowsInSection(UITableView&, int) { return static_cast<int>(question.rowCount()); }

void SurveyViewModel::reportAnswered() {
  if (auto screen = delegate.lock()) screen->setAnswered(question.isAnswered);
}

std::shared_ptr<UITableViewCell> SurveyViewModel::cellForRowAt(UITableView& table, IndexPath indexPath) {
  const SurveyRowLook look = question.drawRow(static_cast<std::size_t>(indexPath.row));
  std::shared_ptr<UITableViewCell> cell;
  if (look.type == QuesTypes::Quest) {
    auto row = table.dequeueReusableCell<QuesTableViewCell>(QuesTableViewCell::identifier, indexPath);
    if (auto label = row ? row->questLbl.lock() : nullptr) {
      label->setAttributedText(emphasisedQuestion(look.text, question.indexQues));
    }
    cell = row;
  } else if (look.type) {
    cell = choiceCell(table, indexPath, look);
  }
  if (!cell) cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::defaultStyle, std::nullopt);
  cell->selectionStyle = UITableViewCell::SelectionStyle::none;
  reportAnswered();
  return cell;
}

std::shared_ptr<UITableViewCell> SurveyViewModel::choiceCell(UITableView& table, IndexPath indexPath,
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
        const bool percent = question.surveytitle == "PREPI";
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
      cell->stepSliderView->setIndex(look.stepIndex, false);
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
CGFloat SurveyViewModel::heightForRowAt(UITableView& table, IndexPath indexPath) {
  if (indexPath.row == 0) {
    const CGFloat width = table.bounds().width() - kQuestionInsets;
    const auto size = platform::measureText(question.questListData, screenFont("Roboto-Bold", 18), width, 0);
    return size.height + kQuestionPadding;
  }
  switch (quesTypeFromString(question.cellType).value_or(QuesTypes::Quest)) {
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

void SurveyViewModel::didSelectRowAt(UITableView& table, IndexPath indexPath) {
  const bool bloodDrawCheck = question.tapRow(static_cast<std::size_t>(indexPath.row));
  if (bloodDrawCheck) {
    if (auto screen = delegate.lock()) {
      screen->setAnswered(true);
      screen->checkBloodDrawAnswer(question.answerDescription);
    }
  }
  table.reloadData();
}

void SurveyViewModel::scrollViewDidScroll(platform::UIScrollView& scrollView) {
  handleScroll(scrollView.contentOffset().y);
}

void SurveyViewModel::blankTextDidEndEditing(OpenEndTableViewCell&, const std::string& text) {
  question.textDidEndEditing(text);
  reportAnswered();
}

void SurveyViewModel::blankTextWasRefused(OpenEndTableViewCell&) { question.textWasRefused(); }

void SurveyViewModel::stepDidChange(const std::string& value) {
  if (question.stepDidChange(value)) reportAnswered();
}

void SurveyViewModel::scaleValueDidChange(const std::string& value) { question.scaleValueDidChange(value); }

}  // namespace app
