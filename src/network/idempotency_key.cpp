#include "src/network/idempotency_key.h"

#include "platform/security/secure_random.h"

namespace app {

std::string newIdempotencyKey() {
  static constexpr char digits[] = "0123456789abcdef";
  std::string key;
  for (const auto byte : platform::secureRandomBytes(16)) {
    const auto value = static_cast<unsigned char>(byte);
    key += digits[value >> 4];
    key += digits[value & 0x0f];
  }
  return key;
}

void addIdempotencyKey(platform::HTTPHeaders& headers, const std::optional<std::string>& key) {
  if (key) headers.set(idempotencyKeyHeader, *key);
}

const std::string& SubmissionKey::key() {
  if (!key_) key_ = newIdempotencyKey();
  return *key_;
}

}  // namespace app
