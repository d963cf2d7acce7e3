#include "src/network/idempotency_key.h"

#include <deque>
#include <map>
#include <mutex>
#include <utility>

#include "platform/security/secure_random.h"
#include "platform/security/sha256.h"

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

std::shared_ptr<SubmissionKey> ThingKeys::of(std::initializer_list<std::string_view> what,
                                             SubmissionKey::Lifetime lifetime) {
  platform::Sha256 digest;
  for (const std::string_view piece : what) {
    // Each piece's length goes first, so ("ab", "c") and ("a", "bc") are two things.
    digest.add(std::to_string(piece.size()) + ':');
    digest.add(piece);
  }
  const platform::Data finished = digest.finish();
  const std::string name(finished.begin(), finished.end());

  static std::mutex guard;
  static std::map<std::string, std::shared_ptr<SubmissionKey>> keys;
  static std::deque<std::string> oldestFirst;
  const std::lock_guard lock(guard);
  if (const auto found = keys.find(name); found != keys.end()) return found->second;
  auto key = std::make_shared<SubmissionKey>(lifetime);
  keys.emplace(name, key);
  oldestFirst.push_back(name);
  if (oldestFirst.size() > kept) {
    keys.erase(oldestFirst.front());
    oldestFirst.pop_front();
  }
  return key;
}

}  // namespace app
