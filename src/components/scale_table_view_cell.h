#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/measurement.h"
#include "platform/ui/tables/table_view_cell.h"
#include "src/components/rk_multi_unit_ruler.h"

namespace app {

class ScaleTableViewCellDelegate {
 public:
  virtual ~ScaleTableViewCellDelegate() = default;
  // The ruler's value as a whole decimal number, "0" to "100".
  virtual void scaleValueDidChange(const std::string& value) = 0;
};

// A number from 0 to 100 picked on a horizontal ruler of one unit. The ruler runs to 105 so the
// pointer can reach 100 comfortably; it never reports a value past 100.
class ScaleTableViewCell : public platform::UITableViewCell,
                           public RKMultiUnitRulerDataSource,
                           public RKMultiUnitRulerDelegate {
 public:
  static constexpr const char* identifier = "ScaleTableViewCell";

  ScaleTableViewCell(Style style, std::optional<std::string> reuseIdentifier);
  void awakeFromNib() override;
  void layoutSubviews() override;

  // Puts the ruler on a recorded answer; its views follow at the next layout.
  void showValue(int value);

  std::vector<std::shared_ptr<RKSegmentUnit>> makeSegments() const;

  // The ruler's data source and delegate.
  std::shared_ptr<RKSegmentUnit> segmentUnit(int index) override;
  RKRange<float> valueRange(const platform::Dimension& unit) override;
  int segmentCount() const override { return static_cast<int>(segments.size()); }
  std::shared_ptr<RKSegmentUnitControlStyle> controlStyle(const platform::Dimension& unit) override;
  void measurementDidChange(const platform::Measurement& measurement) override;

  std::shared_ptr<RKMultiUnitRuler> scaleSelectionView;
  platform::Measurement rangeStart{0, platform::UnitMass::kilograms()};
  platform::Measurement rangeLength{105, platform::UnitMass::kilograms()};
  RKLayerDirection direction = RKLayerDirection::horizontal;
  std::vector<std::shared_ptr<RKSegmentUnit>> segments;
  bool moreMarkers = true;
  std::weak_ptr<ScaleTableViewCellDelegate> delegate;
};

}  // namespace app
