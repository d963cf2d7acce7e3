#pragma once

#include <optional>
#include <string>

#include "platform/foundation/data.h"
#include "platform/foundation/date.h"

namespace platform {

// The whole body at an http(s) address, read before returning, as `Data(contentsOf:)` does; none
// for another scheme, a failed transfer or a status outside 2xx. On the main thread the main loop
// keeps running while it waits, since the HTTP client answers there.
std::optional<Data> contentsOfURL(const std::string& url, TimeInterval timeout = 60);

}  // namespace platform
