#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/graphics/color.h"

namespace app {

// Which way a ruler runs: a horizontal one grows to the right, a vertical one upwards.
enum class RKLayerDirection { vertical = 0, horizontal = 1 };

// Where a tick or its label sits across the ruler.
enum class RKMarkerVerticalAlignment { bottom = 0, center = 1, top = 2 };

// Values from `location` over `length`, in either order.
template <typename T>
struct RKRange {
  T location;
  T length;

  T low() const { return length < 0 ? location + length : location; }
  T high() const { return length < 0 ? location : location + length; }
  bool contains(T value) const { return low() <= value && value <= high(); }
};

// Tick colours by value range. Ranges are keyed by identity, so equal ranges may repeat; the
// first entry that contains a value wins.
using RKColorOverrides = std::vector<std::pair<RKRange<float>, platform::UIColor>>;

// A value's default text form: the shortest text that reads back as the same value, always with
// a fractional part ("5.0", "2.5"), exponent form for very large or small magnitudes.
std::string floatDescription(float value);

std::string description(const RKRange<float>& range);

}  // namespace app
