#pragma once

#include "platform/foundation/unit.h"

namespace platform {

// A value in a unit: 72.5 kilograms.
struct Measurement {
  double value;
  Dimension unit;

  // Through the base unit. Converting between quantities (mass to length) throws
  // std::invalid_argument: it is a programming error.
  Measurement converted(const Dimension& to) const;

  bool operator==(const Measurement&) const = default;
};

}  // namespace platform
