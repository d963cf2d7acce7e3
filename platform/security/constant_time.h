#pragma once

#include "platform/foundation/data.h"

namespace platform {

// Equal length and equal bytes, in a time that does not depend on where the bytes differ (for
// comparing tags). Lengths are not secret and are compared first.
bool constantTimeEquals(const Data& a, const Data& b);

}  // namespace platform
