#pragma once

#include <cstdint>

#include "platform/foundation/data.h"

namespace platform {

// Why a cryptographic operation produced nothing. Callers that surface a numeric status use the
// underlying value; success is 0.
enum class CryptoStatus : std::int32_t {
  success = 0,
  paramError,      // an argument out of range (iterations, output length, IV length)
  keySizeError,    // a key the algorithm cannot take (including an empty one)
  alignmentError,  // input that is not a whole number of blocks where it must be
  decodeError,     // ciphertext whose padding does not check out
  failure,         // the library itself failed
};

struct CryptoResult {
  CryptoStatus status = CryptoStatus::success;
  Data bytes;  // empty unless `ok()`

  bool ok() const { return status == CryptoStatus::success; }
};

}  // namespace platform
