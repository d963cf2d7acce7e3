#include "platform/security/hmac.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <climits>
#include <stdexcept>

namespace platform {

Data hmacSha1(const Data& key, const Data& message) {
  if (key.size() > INT_MAX) throw std::length_error("HMAC key too long");
  // OpenSSL refuses a null key pointer even with length 0.
  static const std::uint8_t noKey = 0;
  Data tag(EVP_MAX_MD_SIZE);
  unsigned int length = 0;
  if (!HMAC(EVP_sha1(), key.empty() ? &noKey : key.data(), static_cast<int>(key.size()),
            message.data(), message.size(), tag.data(), &length)) {
    throw std::runtime_error("HMAC-SHA1 failed");
  }
  tag.resize(length);
  return tag;
}

}  // namespace platform
