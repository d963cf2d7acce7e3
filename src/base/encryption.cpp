/*
 * Enciphers short texts for local storage and checks them for changes before deciphering. Both
 * directions derive two keys, one for the cipher and one for the tag, from separate configured
 * passwords and the salts carried in the message. `encrypt` tags the finished body, and `decrypt`
 * verifies that tag before it deciphers anything. The layout constants, the iteration count and
 * both passwords must stay the same for values already stored to remain readable.
 */
#include "src/base/encryption.h"

#include <string_view>

#include "platform/foundation/log.h"
#include "platform/security/aes_cbc.h"
#include "platform/security/base64.h"
#include "platform/security/constant_time.h"
#include "platform/security/hmac.h"
#include "platform/security/pbkdf2.h"
#include "platform/security/secure_random.h"
#include "src/base/alerts.h"
#include "src/base/app_config.h"

namespace app {
namespace {

using platform::Data;

constexpr std::string_view alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t tagLength = 20;
// Serves as the length of the IV, of each salt and of the derived key. 16 key bytes select
// AES-128, whatever the name `AES256Crypter` suggests.
constexpr std::size_t fieldLength = 16;
// 20 + 3 * 16 = 68 bytes come before the ciphertext.
constexpr std::size_t headerLength = tagLength + 3 * fieldLength;
constexpr unsigned iterations = 4096;

// A failed derivation leaves an empty key: encryption then cannot be set up, and a tag made with
// it never matches.
Data deriveOrEmpty(const std::string& password, const Data& salt) {
  try {
    return AES256Crypter::createKey(platform::dataFromString(password), salt);
  } catch (const AES256Crypter::Error&) {
    return {};
  }
}

// Does no bounds check: the caller must ensure that offset + length lies within `bytes`.
Data slice(const Data& bytes, std::size_t offset, std::size_t length) {
  return Data(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
              bytes.begin() + static_cast<std::ptrdiff_t>(offset + length));
}

void reportTampered() { showAlert("Data is tempered", "", "OK"); }

}  // namespace

Data AES256Crypter::createKey(const Data& password, const Data& salt) {
  auto result = platform::pbkdf2HmacSha1(password, salt, iterations, fieldLength);
  if (!result.ok()) {
    throw Error(Error::Kind::keyGeneration, static_cast<std::int32_t>(result.status));
  }
  return result.bytes;
}

Encryption& Encryption::shared() {
  static Encryption instance;
  return instance;
}

std::string randomAlphanumericString(std::size_t length) {
  std::string text;
  text.reserve(length);
  for (std::size_t i = 0; i < length; ++i) text.push_back(alphabet[platform::secureRandomIndex(alphabet.size())]);
  return text;
}

std::string Encryption::encrypt(const std::string& plaintext) const {
  const auto& config = AppConfig::shared();
  const Data iv = platform::dataFromString(randomAlphanumericString(fieldLength));
  const Data encryptionSalt = platform::dataFromString(randomAlphanumericString(fieldLength));
  const Data hmacSalt = platform::dataFromString(randomAlphanumericString(fieldLength));

  const Data key = deriveOrEmpty(config.cipherEncryptionPassword, encryptionSalt);
  const auto ciphertext = platform::AesCbc::encrypt(key, iv, platform::dataFromString(plaintext));
  // An empty text reports the failure, so callers must check for it before they store the result.
  if (!ciphertext.ok()) return "";

  Data body = iv;
  body.insert(body.end(), hmacSalt.begin(), hmacSalt.end());
  body.insert(body.end(), encryptionSalt.begin(), encryptionSalt.end());
  body.insert(body.end(), ciphertext.bytes.begin(), ciphertext.bytes.end());

  // The tag covers the IV and both salts as well as the ciphertext, so a change to any of them is
  // noticed. `decrypt` has to run the HMAC over exactly these bytes in this order.
  Data message = platform::hmacSha1(deriveOrEmpty(config.cipherHmacPassword, hmacSalt), body);
  message.insert(message.end(), body.begin(), body.end());
  return platform::base64Encode(message);
}

std::string Encryption::decrypt(const std::string& enciphered) const {
  const auto bytes = platform::base64Decode(enciphered);
  // Anything that is not the shape `encrypt` makes cannot be ours: treat it as changed.
  if (!bytes || bytes->size() <= headerLength ||
      (bytes->size() - headerLength) % platform::AesCbc::blockSize != 0) {
    // With 16-byte blocks the shortest accepted value is 68 + 16 = 84 bytes. This check also keeps
    // the slices below within range, so it must stay ahead of them.
    reportTampered();
    return "";
  }
  const auto& config = AppConfig::shared();
  const Data storedTag = slice(*bytes, 0, tagLength);
  const Data body = slice(*bytes, tagLength, bytes->size() - tagLength);
  // Offsets follow the order in which `encrypt` joins the parts: the tag at 0, the IV at 20, the
  // HMAC salt at 36, the encryption salt at 52 and the ciphertext from 68.
  const Data iv = slice(*bytes, tagLength, fieldLength);
  const Data hmacSalt = slice(*bytes, tagLength + fieldLength, fieldLength);
  const Data encryptionSalt = slice(*bytes, tagLength + 2 * fieldLength, fieldLength);
  const Data ciphertext = slice(*bytes, headerLength, bytes->size() - headerLength);

  const Data tag = platform::hmacSha1(deriveOrEmpty(config.cipherHmacPassword, hmacSalt), body);
  // The comparison takes the same time wherever the first difference lies, which an ordinary ==
  // does not promise.
  if (!platform::constantTimeEquals(tag, storedTag)) {
    reportTampered();
    return "";
  }
  const auto plaintext =
      platform::AesCbc::decrypt(deriveOrEmpty(config.cipherEncryptionPassword, encryptionSalt), iv, ciphertext);
  // Reached with a matching tag, so a failure here is not reported as a change: it is logged
  // without an alert. It can happen when the encryption password differs from the one used to
  // encipher while the HMAC password is the same, or when the bytes are not valid UTF-8.
  auto text = plaintext.ok() ? platform::utf8String(plaintext.bytes) : std::nullopt;
  if (!text) {
    platform::Log::warning("A keychain value passed its integrity check but could not be deciphered");
    return "";
  }
  return *text;
}

}  // namespace app
