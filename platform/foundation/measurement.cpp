/*
 * Converts by multiplying into the base unit and dividing into the target; an equal unit returns
 * early, keeping the value exact.
 */
#include "platform/foundation/measurement.h"

#include <stdexcept>

namespace platform {

Measurement Measurement::converted(const Dimension& to) const {
  if (to.quantity() != unit.quantity()) {
    throw std::invalid_argument("cannot convert " + unit.symbol() + " to " + to.symbol());
  }
  if (to == unit) return *this;
  return Measurement{value * unit.coefficient() / to.coefficient(), to};
}

}  // namespace platform
