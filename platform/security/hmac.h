#pragma once

#include "platform/foundation/data.h"

namespace platform {

// HMAC-SHA1 (RFC 2104) of `message` under `key`: 20 bytes. Any key length, empty included.
Data hmacSha1(const Data& key, const Data& message);

}  // namespace platform
