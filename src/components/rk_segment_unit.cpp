#include "src/components/rk_segment_unit.h"

#include "src/base/app_fonts.h"

namespace app {

void RKSegmentUnit::setFormatter(std::shared_ptr<platform::MeasurementFormatter> formatter) {
  formatter_ = std::move(formatter);
  if (formatter_ == nullptr || formatter_->numberFormatter().numberStyle() != platform::NumberFormatter::Style::decimal) {
    return;
  }
  platform::NumberFormatter numbers;
  numbers.setPaddingPosition(platform::NumberFormatter::PadPosition::afterSuffix);
  numbers.setMaximumFractionDigits(2);
  formatter_->setNumberFormatter(std::move(numbers));
}

std::shared_ptr<RKSegmentUnit> RKSegmentUnit::copy() const {
  auto copied = std::make_shared<RKSegmentUnit>();
  copied->unit = unit;
  copied->name = name;
  copied->image = image;
  copied->markerTypes = markerTypes;
  copied->setFormatter(formatter_);
  return copied;
}

RKSegmentUnitControlStyle::RKSegmentUnitControlStyle() : textFieldFont(rulerNumericBoxFont()) {}

}  // namespace app
