#include "src/network/listed_before.h"

#include <utility>

#include "platform/security/base64.h"
#include "platform/security/hmac.h"

namespace app {

ListedBefore::ListedBefore(std::shared_ptr<const platform::Data> secret, std::string kind,
                           const std::vector<std::string>& ids)
    : secret_(std::move(secret)), kind_(std::move(kind)), filter_(bits / 8, 0) {
  for (const std::string& id : ids) {
    for (const std::size_t position : positionsOf(id)) filter_[position / 8] |= std::uint8_t(1u << (position % 8));
  }
}

ListedBefore::ListedBefore(std::shared_ptr<const platform::Data> secret, std::string kind, platform::Data filter)
    : secret_(std::move(secret)), kind_(std::move(kind)), filter_(std::move(filter)) {}

std::optional<ListedBefore> ListedBefore::read(std::shared_ptr<const platform::Data> secret, std::string kind,
                                               std::string_view text) {
  auto filter = platform::base64Decode(text);
  if (!filter || filter->size() != bits / 8) return std::nullopt;
  return ListedBefore(std::move(secret), std::move(kind), std::move(*filter));
}

bool ListedBefore::mayHold(std::string_view id) const {
  for (const std::size_t position : positionsOf(id)) {
    if ((filter_[position / 8] & (1u << (position % 8))) == 0) return false;
  }
  return true;
}

std::string ListedBefore::text() const { return platform::base64Encode(filter_); }

// Two bytes of the id's keyed digest a probe: the list's kind goes into the digest, so the same
// id of two lists sets other bits.
std::vector<std::size_t> ListedBefore::positionsOf(std::string_view id) const {
  platform::HmacSha256 digest(*secret_);
  digest.add(std::to_string(kind_.size()) + ':');
  digest.add(kind_);
  digest.add(std::to_string(id.size()) + ':');
  digest.add(id);
  const platform::Data tag = digest.finish();
  std::vector<std::size_t> positions;
  for (std::size_t probe = 0; probe < probes; ++probe) {
    positions.push_back((std::size_t(tag[2 * probe]) << 8 | tag[2 * probe + 1]) % bits);
  }
  return positions;
}

}  // namespace app
