#pragma once

#include <cstdint>
#include <string>

#include "platform/graphics/geometry.h"

namespace app {

// One value of a line chart and the label shown under it. Entries compare by value only.
struct PointEntry {
  std::int64_t value = 0;
  std::string label;

  bool operator==(const PointEntry& other) const { return value == other.value; }
  auto operator<=>(const PointEntry& other) const { return value <=> other.value; }
};

// The two control points of one cubic segment of a smoothed line.
struct CurvedSegment {
  platform::CGPoint controlPoint1;
  platform::CGPoint controlPoint2;
};

}  // namespace app
