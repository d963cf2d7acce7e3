#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/color.h"
#include "platform/graphics/font.h"
#include "platform/graphics/geometry.h"
#include "platform/graphics/image.h"
#include "src/components/rk_range.h"

namespace app {

// A tick style: how far apart its ticks are (in values), their size and colour, and whether they
// carry a label.
class RKRangeMarkerType {
 public:
  RKRangeMarkerType();
  RKRangeMarkerType(platform::UIColor color, platform::CGSize size, float scale);

  std::optional<std::string> name;
  // Must be greater than 0.
  float scale = 1.0f;
  std::shared_ptr<platform::UIImage> image;
  bool labelVisible = false;
  // Width along the ruler, height across it.
  platform::CGSize size{2, 10};
  platform::UIColor color = platform::UIColor::white();
  platform::UIFont font;

  std::shared_ptr<RKRangeMarkerType> copy() const { return std::make_shared<RKRangeMarkerType>(*this); }
  std::string description() const;
};

// One tick of a range layer.
struct RKRangeMarker {
  std::shared_ptr<RKRangeMarkerType> type = std::make_shared<RKRangeMarkerType>();
  float value = 0;
  RKMarkerVerticalAlignment alignment = RKMarkerVerticalAlignment::top;
  std::string text;
  RKMarkerVerticalAlignment textAlignment = RKMarkerVerticalAlignment::bottom;

  std::string description() const { return "value: " + floatDescription(value) + "  text: " + text; }
};

}  // namespace app
