#include "src/network/idempotency_key.h"

#include <algorithm>
#include <deque>
#include <iterator>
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

namespace {

// A thing's name: the digest of its pieces, each piece's length first, so ("ab", "c") and
// ("a", "bc") are two things.
std::string thingName(std::initializer_list<std::string_view> what) {
  platform::Sha256 digest;
  for (const std::string_view piece : what) {
    digest.add(std::to_string(piece.size()) + ':');
    digest.add(piece);
  }
  const platform::Data finished = digest.finish();
  return std::string(finished.begin(), finished.end());
}

// The keys of the run's most recent things, and the place each thing that replaces others holds.
class KeptThings {
 public:
  static KeptThings& shared() {
    static KeptThings things;
    return things;
  }

  std::shared_ptr<SubmissionKey> keyOf(const std::string& name, const std::string& place,
                                       SubmissionKey::Lifetime lifetime) {
    const std::lock_guard lock(guard_);
    if (!place.empty()) {
      for (auto held = placeOf_.begin(); held != placeOf_.end();) {
        held = held->second == place && held->first != name ? forget(held->first) : std::next(held);
      }
      placeOf_[name] = place;
    }
    if (const auto found = keys_.find(name); found != keys_.end()) return found->second;
    auto key = std::make_shared<SubmissionKey>(lifetime);
    keys_.emplace(name, key);
    oldestFirst_.push_back(name);
    if (oldestFirst_.size() > ThingKeys::kept) forget(oldestFirst_.front());
    return key;
  }

 private:
  // By value: the name may be the deque's or the map's own, which this removes.
  std::map<std::string, std::string>::iterator forget(std::string name) {
    keys_.erase(name);
    oldestFirst_.erase(std::remove(oldestFirst_.begin(), oldestFirst_.end(), name), oldestFirst_.end());
    const auto place = placeOf_.find(name);
    return place == placeOf_.end() ? place : placeOf_.erase(place);
  }

  std::mutex guard_;
  std::map<std::string, std::shared_ptr<SubmissionKey>> keys_;
  std::deque<std::string> oldestFirst_;
  std::map<std::string, std::string> placeOf_;
};

}  // namespace

std::shared_ptr<SubmissionKey> ThingKeys::of(std::initializer_list<std::string_view> what,
                                             SubmissionKey::Lifetime lifetime) {
  return KeptThings::shared().keyOf(thingName(what), "", lifetime);
}

std::shared_ptr<SubmissionKey> ThingKeys::replacingOthersOf(std::initializer_list<std::string_view> place,
                                                            std::initializer_list<std::string_view> what,
                                                            SubmissionKey::Lifetime lifetime) {
  return KeptThings::shared().keyOf(thingName(what), thingName(place), lifetime);
}

}  // namespace app
