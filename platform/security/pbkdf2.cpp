/*
 * Derives key bytes from a password and salt through OpenSSL, reporting bad arguments and library
 * failure as a status with empty bytes.
 */
#include "platform/security/pbkdf2.h"

#include <openssl/evp.h>

#include <climits>

namespace platform {

CryptoResult pbkdf2HmacSha1(const Data& password, const Data& salt, unsigned iterations,
                            std::size_t length) {
  // OpenSSL takes these sizes and counts as int, so anything above INT_MAX is refused before the
  // casts below could change it.
  if (iterations == 0 || iterations > INT_MAX || length == 0 || length > INT_MAX ||
      password.size() > INT_MAX || salt.size() > INT_MAX) {
    return {CryptoStatus::paramError, {}};
  }
  Data key(length);
  const int derived = PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(password.data()),
                                        static_cast<int>(password.size()), salt.data(),
                                        static_cast<int>(salt.size()), static_cast<int>(iterations),
                                        EVP_sha1(), static_cast<int>(length), key.data());
  if (derived != 1) return {CryptoStatus::failure, {}};
  return {CryptoStatus::success, std::move(key)};
}

}  // namespace platform
