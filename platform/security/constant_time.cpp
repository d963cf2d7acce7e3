/*
 * Settles unequal lengths and empty inputs first, then leaves the bytes to CRYPTO_memcmp.
 */
#include "platform/security/constant_time.h"

#include <openssl/crypto.h>

namespace platform {

bool constantTimeEquals(const Data& a, const Data& b) {
  if (a.size() != b.size()) return false;
  return a.empty() || CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace platform
