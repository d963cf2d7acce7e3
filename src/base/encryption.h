#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/foundation/data.h"

namespace app {

// Password-based key derivation for the payload cipher.
struct AES256Crypter {
  struct Error : std::runtime_error {
    enum class Kind { keyGeneration, cryptoFailed, badKeyLength, badInputVectorLength };
    Error(Kind kind, std::int32_t status)
        : std::runtime_error("payload cipher key derivation failed"), kind(kind), status(status) {}
    Kind kind;
    std::int32_t status;
  };

  // PBKDF2-HMAC-SHA1, 4096 iterations, 16 bytes. Throws `Error` (keyGeneration) when the
  // derivation fails.
  static platform::Data createKey(const platform::Data& password, const platform::Data& salt);
};

// The local payload cipher for keychain values. A value enciphers to the Base64 text of
// tag (20) | IV (16) | HMAC salt (16) | encryption salt (16) | AES-128-CBC ciphertext, the tag
// being HMAC-SHA1 over everything after it. Each call draws a fresh IV and salts.
class Encryption {
 public:
  static Encryption& shared();

  // The empty text when the cipher cannot be set up.
  std::string encrypt(const std::string& plaintext) const;
  // The plaintext, or the empty text for a value that is not one of ours or was changed; a
  // changed value also shows the alert "Data is tempered".
  std::string decrypt(const std::string& enciphered) const;
};

// `length` characters drawn uniformly from letters and digits.
std::string randomAlphanumericString(std::size_t length);

}  // namespace app
