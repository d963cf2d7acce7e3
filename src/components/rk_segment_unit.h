#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/measurement_formatter.h"
#include "platform/foundation/unit.h"
#include "platform/graphics/color.h"
#include "platform/graphics/font.h"
#include "platform/graphics/image.h"
#include "src/components/rk_range.h"
#include "src/components/rk_range_marker.h"

namespace app {

// One unit of the multi-unit ruler: its title, its tick styles (the finest is also the step its
// values snap to) and the formatter handed to its numeric box.
class RKSegmentUnit {
 public:
  RKSegmentUnit() = default;
  // Stores the formatter as given.
  RKSegmentUnit(std::string name, std::optional<platform::Dimension> unit,
                std::shared_ptr<platform::MeasurementFormatter> formatter)
      : unit(std::move(unit)), name(std::move(name)), formatter_(std::move(formatter)) {}

  // A segment without a unit gets no views.
  std::optional<platform::Dimension> unit;
  std::string name;
  std::shared_ptr<platform::UIImage> image;
  std::vector<std::shared_ptr<RKRangeMarkerType>> markerTypes;

  const std::shared_ptr<platform::MeasurementFormatter>& formatter() const { return formatter_; }
  // A decimal-style formatter gets a number formatter with two fraction digits at most.
  void setFormatter(std::shared_ptr<platform::MeasurementFormatter> formatter);

  // Shares the tick styles; the formatter goes through its setter.
  std::shared_ptr<RKSegmentUnit> copy() const;

 private:
  std::shared_ptr<platform::MeasurementFormatter> formatter_;
};

// The colours of one unit's views and its optional tick colours by value range.
class RKSegmentUnitControlStyle {
 public:
  RKSegmentUnitControlStyle();

  platform::UIColor textFieldBackgroundColor = platform::UIColor::clear();
  // Carried with the style; the ruler applies no font to the numeric box.
  platform::UIFont textFieldFont;
  platform::UIColor textFieldTextColor = platform::UIColor::white();
  platform::UIColor scrollViewBackgroundColor = platform::UIColor::clear();
  std::optional<RKColorOverrides> colorOverrides;
};

}  // namespace app
