/*
 * Computes keyed digests through OpenSSL, either in one call with SHA-1 or piece by piece with
 * SHA-256. The incremental class sets its key at construction, takes input through `add` and
 * yields the tag from `finish`, all on one OpenSSL context freed with the object. Failures
 * reported by OpenSSL become exceptions.
 */
#include "platform/security/hmac.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/params.h>

#include <climits>
#include <stdexcept>

namespace platform {
namespace {

// OpenSSL refuses a null key pointer even with length 0.
const std::uint8_t noKey = 0;

}  // namespace

Data hmacSha1(const Data& key, const Data& message) {
  // HMAC takes the key length as an int, so a longer key would be cut by the cast below.
  if (key.size() > INT_MAX) throw std::length_error("HMAC key too long");
  Data tag(EVP_MAX_MD_SIZE);
  unsigned int length = 0;
  if (!HMAC(EVP_sha1(), key.empty() ? &noKey : key.data(), static_cast<int>(key.size()),
            message.data(), message.size(), tag.data(), &length)) {
    throw std::runtime_error("HMAC-SHA1 failed");
  }
  tag.resize(length);
  return tag;
}

// `mac` must stay declared before `tag`, whose initialiser reads it. Both frees accept null, so a
// half-built context is released too.
struct HmacSha256::Context {
  EVP_MAC* mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
  EVP_MAC_CTX* tag = mac ? EVP_MAC_CTX_new(mac) : nullptr;
  ~Context() {
    EVP_MAC_CTX_free(tag);
    EVP_MAC_free(mac);
  }
};

HmacSha256::HmacSha256(const Data& key) : context_(std::make_unique<Context>()) {
  char digest[] = "SHA256";
  const OSSL_PARAM settings[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
                                 OSSL_PARAM_construct_end()};
  if (!context_->tag ||
      EVP_MAC_init(context_->tag, key.empty() ? &noKey : key.data(), key.size(), settings) != 1) {
    throw std::runtime_error("HMAC-SHA256 could not start");
  }
}

// Defaulted here because `unique_ptr` needs the complete `Context` to delete it.
HmacSha256::~HmacSha256() = default;

void HmacSha256::add(std::string_view bytes) {
  if (EVP_MAC_update(context_->tag, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) != 1) {
    throw std::runtime_error("HMAC-SHA256 failed");
  }
}

Data HmacSha256::finish() {
  Data tag(EVP_MAX_MD_SIZE);
  std::size_t length = 0;
  if (EVP_MAC_final(context_->tag, tag.data(), &length, tag.size()) != 1) {
    throw std::runtime_error("HMAC-SHA256 failed");
  }
  tag.resize(length);
  return tag;
}

}  // namespace platform
