#pragma once

#include <cstddef>

#include "platform/foundation/data.h"
#include "platform/security/crypto_status.h"

namespace platform {

// PBKDF2 with HMAC-SHA1 (RFC 8018): `length` key bytes from a password and salt. Zero
// iterations or a zero length fail with `paramError`.
CryptoResult pbkdf2HmacSha1(const Data& password, const Data& salt, unsigned iterations,
                            std::size_t length);

}  // namespace platform
