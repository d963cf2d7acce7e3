#pragma once

#include <cstddef>

#include "platform/foundation/data.h"

namespace platform {

// `count` bytes from the system's cryptographic generator. Throws std::runtime_error when the
// generator fails, rather than hand out weak bytes.
Data secureRandomBytes(std::size_t count);

// A uniformly drawn index in [0, upperBound), for picking from an alphabet: draws that would
// favour small indices are rejected and redrawn. `upperBound` must be positive.
std::size_t secureRandomIndex(std::size_t upperBound);

}  // namespace platform
