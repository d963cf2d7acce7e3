#pragma once

#include "platform/foundation/data.h"
#include "platform/security/crypto_status.h"

namespace platform {

enum class BlockPadding { pkcs7, none };

// AES in CBC mode. The key length picks the variant (16, 24 or 32 bytes for AES-128, -192,
// -256); the IV is one 16-byte block. Without padding the input must be whole blocks.
class AesCbc {
 public:
  static constexpr std::size_t blockSize = 16;

  static CryptoResult encrypt(const Data& key, const Data& iv, const Data& plaintext,
                              BlockPadding padding = BlockPadding::pkcs7);
  // Fails with `alignmentError` for input that is not whole blocks (or empty, with padding) and
  // with `decodeError` when the padding does not check out; no partial plaintext is returned.
  static CryptoResult decrypt(const Data& key, const Data& iv, const Data& ciphertext,
                              BlockPadding padding = BlockPadding::pkcs7);
};

}  // namespace platform
