/*
 * Computes a SHA-256 digest piece by piece over one OpenSSL context. Construction starts the
 * digest, `add` feeds it and `finish` closes it; a failed step throws.
 */
#include "platform/security/sha256.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace platform {

struct Sha256::Context {
  EVP_MD_CTX* digest = EVP_MD_CTX_new();
  ~Context() { EVP_MD_CTX_free(digest); }
};

Sha256::Sha256() : context_(std::make_unique<Context>()) {
  if (!context_->digest || EVP_DigestInit_ex(context_->digest, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 could not start");
  }
}

// Defaulted here, where `Context` is complete, because `unique_ptr` must be able to delete it.
Sha256::~Sha256() = default;

void Sha256::add(std::string_view bytes) {
  if (EVP_DigestUpdate(context_->digest, bytes.data(), bytes.size()) != 1) throw std::runtime_error("SHA-256 failed");
}

Data Sha256::finish() {
  Data digest(EVP_MAX_MD_SIZE);
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(context_->digest, digest.data(), &length) != 1) throw std::runtime_error("SHA-256 failed");
  digest.resize(length);
  return digest;
}

}  // namespace platform
