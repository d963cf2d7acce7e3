/*
 * Encodes through OpenSSL and decodes by hand with a lookup table built at compile time. The
 * decoder gathers six bits per character and writes three bytes whenever four characters are
 * complete; what is left over is settled after the loop.
 */
#include "platform/security/base64.h"

#include <openssl/evp.h>

#include <array>
#include <climits>
#include <stdexcept>

namespace platform {
namespace {

// Both markers are negative, which keeps them apart from the sextet values 0 to 63.
constexpr std::int8_t kSkip = -1;
constexpr std::int8_t kPad = -2;

constexpr std::array<std::int8_t, 256> decodingTable() {
  std::array<std::int8_t, 256> table{};
  // Zero is the value of "A", so unlisted characters need an explicit marker.
  table.fill(kSkip);
  constexpr std::string_view alphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (std::size_t i = 0; i < alphabet.size(); ++i) {
    table[static_cast<unsigned char>(alphabet[i])] = static_cast<std::int8_t>(i);
  }
  table['='] = kPad;
  return table;
}

}  // namespace

std::string base64Encode(const Data& bytes) {
  // Four characters per three bytes must stay within the int the encoder returns.
  if (bytes.size() > INT_MAX / 4 * 3) throw std::length_error("too long for Base64");
  // Five bytes make two groups: 8 characters plus the terminator, which the resize removes.
  std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');  // the encoder adds a terminator
  const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                     static_cast<int>(bytes.size()));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

std::optional<Data> base64Decode(std::string_view text) {
  static constexpr auto table = decodingTable();
  Data bytes;
  bytes.reserve(text.size() / 4 * 3 + 3);
  std::uint32_t bits = 0;
  int sextets = 0;
  bool padded = false;
  for (unsigned char c : text) {
    const std::int8_t value = table[c];
    if (value == kSkip) continue;
    if (value == kPad) {
      padded = true;
      continue;
    }
    if (padded) return std::nullopt;
    bits = (bits << 6) | static_cast<std::uint32_t>(value);
    if (++sextets == 4) {
      bytes.push_back(static_cast<std::uint8_t>(bits >> 16));
      bytes.push_back(static_cast<std::uint8_t>(bits >> 8));
      bytes.push_back(static_cast<std::uint8_t>(bits));
      bits = 0;
      sextets = 0;
    }
  }
  // A final group of two or three characters carries one or two bytes; one alone carries none.
  if (sextets == 1) return std::nullopt;
  // Two characters hold 12 bits, the low 4 being filler: "TQ" gives 1232, and 1232 >> 4 is 77,
  // "M".
  if (sextets == 2) bytes.push_back(static_cast<std::uint8_t>(bits >> 4));
  // Three characters hold 18 bits: two bytes and 2 filler bits.
  if (sextets == 3) {
    bytes.push_back(static_cast<std::uint8_t>(bits >> 10));
    bytes.push_back(static_cast<std::uint8_t>(bits >> 2));
  }
  return bytes;
}

}  // namespace platform
