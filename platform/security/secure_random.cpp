/*
 * Draws random bytes from OpenSSL and turns 64-bit draws into evenly spread indices. Both public
 * functions go through one fill loop, which throws if the generator fails.
 */
#include "platform/security/secure_random.h"

#include <openssl/rand.h>

#include <climits>
#include <cstdint>
#include <stdexcept>

namespace platform {
namespace {

void fill(std::uint8_t* bytes, std::size_t count) {
  while (count > 0) {
    // RAND_bytes takes an int count, so larger requests are filled in pieces.
    const int chunk = count > INT_MAX ? INT_MAX : static_cast<int>(count);
    if (RAND_bytes(bytes, chunk) != 1) throw std::runtime_error("secure random generator failed");
    bytes += chunk;
    count -= static_cast<std::size_t>(chunk);
  }
}

}  // namespace

Data secureRandomBytes(std::size_t count) {
  Data bytes(count);
  fill(bytes.data(), count);
  return bytes;
}

std::size_t secureRandomIndex(std::size_t upperBound) {
  if (upperBound == 0) throw std::invalid_argument("secureRandomIndex needs a positive bound");
  const auto bound = static_cast<std::uint64_t>(upperBound);
  // 2^64 mod bound: the draws below it would make the lowest indices likelier.
  const std::uint64_t rejectBelow = (0 - bound) % bound;
  for (;;) {
    std::uint64_t draw = 0;
    fill(reinterpret_cast<std::uint8_t*>(&draw), sizeof draw);
    // For a bound of 10, 2^64 mod 10 is 6, so draws 0 to 5 are redrawn and the rest split evenly
    // over the ten remainders.
    if (draw >= rejectBelow) return static_cast<std::size_t>(draw % bound);
  }
}

}  // namespace platform
