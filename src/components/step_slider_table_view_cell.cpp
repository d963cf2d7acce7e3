/*
 * Shows a card with a step slider of eleven numbered stops, the chosen one in bold. A change by
 * the participant goes through numberValChanged, which redraws the labels and then tells the
 * delegate. A change by the owner goes through showStep, which redraws the same parts without
 * calling the delegate. Both take the step from the control itself, so labels and thumb agree.
 */
#include "src/components/step_slider_table_view_cell.h"

#include "src/base/palette.h"
#include "src/base/screen_font.h"
#include "src/base/styling.h"

namespace app {

using platform::CGRect;

// An index of 11 or more matches no step, and then no label is bold.
std::vector<platform::NSAttributedString> stepLabels(std::size_t boldIndex) {
  std::vector<platform::NSAttributedString> labels;
  for (std::size_t step = 0; step < StepSliderTableViewCell::kStepCount; ++step) {
    platform::NSTextAttributes attributes;
    attributes.font = step == boldIndex ? platform::UIFont::boldSystemFont(18) : platform::UIFont::systemFont(18);
    labels.emplace_back(std::to_string(step), attributes);
  }
  return labels;
}

StepSliderTableViewCell::StepSliderTableViewCell(Style style, std::optional<std::string> reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)),
      mainView(std::make_shared<platform::UIView>()),
      stepSliderView(std::make_shared<platform::StepSlider>()),
      subTitleLbl(std::make_shared<platform::UILabel>()),
      endLbl(std::make_shared<platform::UILabel>()),
      startLbl(std::make_shared<platform::UILabel>()) {
  setFrame(CGRect{0, 0, 390, 140});
  subTitleLbl->setText("Tap a number from 0 to 10");
  startLbl->setText("0");
  endLbl->setText(kScaleEndText);
  endLbl->setTextAlignment(platform::NSTextAlignment::right);
  // The casts give the braced list a single element type; without them the label and slider
  // pointers differ and the loop would not compile.
  for (const auto& view : {std::static_pointer_cast<platform::UIView>(subTitleLbl),
                           std::static_pointer_cast<platform::UIView>(stepSliderView),
                           std::static_pointer_cast<platform::UIView>(startLbl),
                           std::static_pointer_cast<platform::UIView>(endLbl)}) {
    mainView->addSubview(view);
  }
  contentView()->addSubview(mainView);
}

void StepSliderTableViewCell::awakeFromNib() {
  UITableViewCell::awakeFromNib();
  mainView->setBackgroundColor(platform::UIColor::white());
  addDarkGrayShadow(*mainView, 0.6f, appShadowRadius());
  subTitleLbl->setFont(screenFont("Roboto-Regular", 17));
  subTitleLbl->setTextColor(appNavy());
  // Puts 5 in bold as a starting look only; showStep and numberValChanged replace the labels with
  // ones for the real step.
  stepSliderView->setLabels(stepLabels(5));
  stepSliderView->sliderCircleColor = appCyan();
  stepSliderView->addTarget(sharedAs<StepSliderTableViewCell>(), &StepSliderTableViewCell::numberValChanged,
                            platform::UIControlEventValueChanged);
}

void StepSliderTableViewCell::layoutSubviews() {
  UITableViewCell::layoutSubviews();
  mainView->setFrame(contentView()->bounds().insetBy(16, 8));
  const CGRect card = mainView->bounds();
  subTitleLbl->setFrame(CGRect{12, 8, card.width() - 24, 22});
  stepSliderView->setFrame(CGRect{12, 36, card.width() - 24, 52});
  startLbl->setFrame(CGRect{12, 92, 60, 20});
  endLbl->setFrame(CGRect{card.width() - 72, 92, 60, 20});
}

void StepSliderTableViewCell::numberValChanged() {
  const std::size_t index = stepSliderView->index();
  // The bold font is part of the label texts, so moving it means building all of them again.
  stepSliderView->setLabels(stepLabels(index));
  // The end label names the step the thumb is on.
  showEndValue(static_cast<float>(index));
  if (auto owner = delegate.lock()) owner->stepDidChange(std::to_string(index));
}

void StepSliderTableViewCell::showStep(std::size_t index, bool moved) {
  stepSliderView->setIndex(index, false);
  // Uses the index read back from the control, not the argument, so the bold label matches the
  // step the control took.
  stepSliderView->setLabels(stepLabels(stepSliderView->index()));
  if (moved) {
    showEndValue(static_cast<float>(stepSliderView->index()));
  } else {
    // Needed when the row is drawn again: the label may still hold a number from an earlier move.
    endLbl->setText(kScaleEndText);
  }
}

void StepSliderTableViewCell::showEndValue(std::optional<float> value) {
  if (!value) return;
  // The cast drops the fraction before the text is made: 7.0f gives "7", where std::to_string on
  // the float itself would give "7.000000".
  endLbl->setText(std::to_string(static_cast<long long>(*value)));
}

}  // namespace app
