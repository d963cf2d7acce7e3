#include "src/components/rk_range_marker.h"

#include "src/base/app_fonts.h"

namespace app {

RKRangeMarkerType::RKRangeMarkerType() : font(rulerTickLabelFont()) {}

RKRangeMarkerType::RKRangeMarkerType(platform::UIColor color, platform::CGSize size, float scale)
    : scale(scale), size(size), color(color), font(rulerTickLabelFont()) {}

std::string RKRangeMarkerType::description() const {
  return "scale : " + floatDescription(scale) + " name: " + name.value_or("nil") + " color: " +
         color.description() + " font: " + font.fontName() + " " + std::to_string(font.pointSize()) +
         " size: (" + std::to_string(size.width) + ", " + std::to_string(size.height) + ")";
}

}  // namespace app
