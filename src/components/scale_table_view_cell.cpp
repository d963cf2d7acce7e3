#include "src/components/scale_table_view_cell.h"

#include <cmath>

#include "platform/foundation/measurement_formatter.h"

namespace app {

using platform::UIColor;

ScaleTableViewCell::ScaleTableViewCell(Style style, std::optional<std::string> reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)), scaleSelectionView(std::make_shared<RKMultiUnitRuler>()) {
  setFrame(platform::CGRect{0, 0, 390, 200});
  contentView()->addSubview(scaleSelectionView);
}

// The direction goes in before the data source, which builds the range views that copy it.
void ScaleTableViewCell::awakeFromNib() {
  UITableViewCell::awakeFromNib();
  scaleSelectionView->direction = direction;
  scaleSelectionView->setTintColor(UIColor::clear());
  segments = makeSegments();
  auto self = sharedAs<ScaleTableViewCell>();
  scaleSelectionView->delegate = std::static_pointer_cast<RKMultiUnitRulerDelegate>(self);
  scaleSelectionView->setDataSource(std::static_pointer_cast<RKMultiUnitRulerDataSource>(self));
  scaleSelectionView->segmentControl()->setHidden(true);
  scaleSelectionView->measurement = platform::Measurement{0, platform::UnitMass::kilograms()};
  layoutIfNeeded();
}

void ScaleTableViewCell::layoutSubviews() {
  UITableViewCell::layoutSubviews();
  scaleSelectionView->setFrame(contentView()->bounds().insetBy(16, 8));
}

void ScaleTableViewCell::showValue(int value) {
  scaleSelectionView->measurement = platform::Measurement{static_cast<double>(value), platform::UnitMass::kilograms()};
  scaleSelectionView->setNeedsLayout();
}

std::vector<std::shared_ptr<RKSegmentUnit>> ScaleTableViewCell::makeSegments() const {
  auto formatter = std::make_shared<platform::MeasurementFormatter>();
  formatter->setUnitStyle(platform::MeasurementFormatter::UnitStyle::shortStyle);
  formatter->setUnitOptions(platform::MeasurementFormatter::providedUnit);
  auto unit = std::make_shared<RKSegmentUnit>("", platform::UnitMass::kilograms(), formatter);
  unit->markerTypes.push_back(std::make_shared<RKRangeMarkerType>(UIColor::white(), platform::CGSize{1, 20}, 1.0f));
  if (moreMarkers) {
    auto major = std::make_shared<RKRangeMarkerType>(UIColor::white(), platform::CGSize{2, 20}, 5.0f);
    major->labelVisible = true;
    unit->markerTypes.push_back(major);
  }
  // Without the major ticks the minor ones carry the numbers.
  unit->markerTypes.back()->labelVisible = true;
  return {unit};
}

std::shared_ptr<RKSegmentUnit> ScaleTableViewCell::segmentUnit(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= segments.size()) return segments.front();
  return segments[static_cast<std::size_t>(index)];
}

RKRange<float> ScaleTableViewCell::valueRange(const platform::Dimension& unit) {
  return {static_cast<float>(rangeStart.converted(unit).value), static_cast<float>(rangeLength.converted(unit).value)};
}

std::shared_ptr<RKSegmentUnitControlStyle> ScaleTableViewCell::controlStyle(const platform::Dimension&) {
  auto style = std::make_shared<RKSegmentUnitControlStyle>();
  style->scrollViewBackgroundColor = UIColor(0.22, 0.74, 0.86, 1);
  style->textFieldBackgroundColor = UIColor::clear();
  style->textFieldTextColor = UIColor::white();
  return style;
}

void ScaleTableViewCell::measurementDidChange(const platform::Measurement& measurement) {
  auto owner = delegate.lock();
  if (!owner) return;
  owner->scaleValueDidChange(std::to_string(static_cast<long long>(std::trunc(measurement.value))));
}

}  // namespace app
