/*
 * Decides whether entries a list returns now were already there before a thing was sent, without
 * storing their ids. Each id becomes a keyed tag; a record keeps the first eight bytes of each
 * twin's tag up to a cap, counts the rest, and may carry a Bloom filter over tags as well. `tell`
 * tries each entry against the kept digests, then the filter and the count of unkept twins. `text`
 * and `read` carry a record through storage, and it matches only under the same secret and kind.
 */
#include "src/network/listed_before.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "platform/security/base64.h"
#include "platform/security/hmac.h"

namespace app {
namespace {

// An earlier version's filter: its size, and how many bits an id sets.
constexpr std::size_t filterBits = 8192;
constexpr std::size_t filterProbes = 4;

// Reads the tag's first eight bytes as four big-endian 16-bit numbers, each reduced to a bit
// index: bytes 0x25 0x03 give 9475, so position 1283, which is bit 3 of byte 160.
std::vector<std::size_t> filterPositions(const platform::Data& tag) {
  std::vector<std::size_t> positions;
  for (std::size_t probe = 0; probe < filterProbes; ++probe) {
    positions.push_back((std::size_t(tag[2 * probe]) << 8 | tag[2 * probe + 1]) % filterBits);
  }
  return positions;
}

// Strict parse: an empty text, a sign, trailing characters or a number past 64 bits gives none,
// not a partial count.
std::optional<std::uint64_t> countIn(std::string_view text) {
  std::uint64_t count = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return count;
}

}  // namespace

ListedBefore::ListedBefore(std::shared_ptr<const platform::Data> secret, std::string kind)
    : secret_(std::move(secret)), kind_(std::move(kind)) {}

ListedBefore::ListedBefore(std::shared_ptr<const platform::Data> secret, std::string kind,
                           const std::vector<std::string>& twinIds)
    : ListedBefore(std::move(secret), std::move(kind)) {
  for (const std::string& id : twinIds) {
    ++twins_;
    // Past the cap a twin still counts, so `twins_` minus the digests held is how many went
    // unkept.
    if (twins_ > mostTwins) continue;
    const platform::Data tag = tagOf(id);
    digests_.insert(digests_.end(), tag.begin(), tag.begin() + digestSize);
  }
}

ListedBefore ListedBefore::ofEveryId(std::shared_ptr<const platform::Data> secret, std::string kind,
                                     const std::vector<std::string>& ids) {
  ListedBefore before(std::move(secret), std::move(kind));
  platform::Data filter(filterBits / 8, 0);
  for (const std::string& id : ids) {
    for (const std::size_t position : filterPositions(before.tagOf(id))) {
      filter[position / 8] |= std::uint8_t(1u << (position % 8));
    }
  }
  before.filter_ = std::move(filter);
  return before;
}

// "<twins>:<digests>", with ":<filter>" after where an earlier version's filter is kept too; an
// earlier version wrote the filter alone.
std::optional<ListedBefore> ListedBefore::read(std::shared_ptr<const platform::Data> secret, std::string kind,
                                               std::string_view text) {
  ListedBefore before(std::move(secret), std::move(kind));
  std::string_view filterText = text;
  if (const auto colon = text.find(':'); colon != std::string_view::npos) {
    const auto count = countIn(text.substr(0, colon));
    const std::string_view rest = text.substr(colon + 1);
    const auto second = rest.find(':');
    auto digests = platform::base64Decode(rest.substr(0, second));
    // The digests must match the count exactly: 3 twins need 24 bytes, 40 need 256. Taking the
    // minimum before multiplying keeps a huge count from overflowing.
    if (!count || !digests || digests->size() != std::min<std::uint64_t>(*count, mostTwins) * digestSize) {
      return std::nullopt;
    }
    before.twins_ = *count;
    before.digests_ = std::move(*digests);
    if (second == std::string_view::npos) return before;
    filterText = rest.substr(second + 1);
  }
  auto filter = platform::base64Decode(filterText);
  if (!filter || filter->size() != filterBits / 8) return std::nullopt;
  before.filter_ = std::move(*filter);
  return before;
}

void ListedBefore::add(const ListedBefore& more) {
  twins_ += more.twins_;
  // Room left in bytes: with 30 digests held, adding 5 twins copies 2 and leaves 3 counted but
  // unkept.
  const std::size_t room = mostTwins * digestSize - std::min(digests_.size(), mostTwins * digestSize);
  digests_.insert(digests_.end(), more.digests_.begin(),
                  more.digests_.begin() + static_cast<std::ptrdiff_t>(std::min(room, more.digests_.size())));
  if (!filter_) {
    filter_ = more.filter_;
  } else if (more.filter_) {
    // Both filters have the same length, as `read` and `ofEveryId` ensure, so a bitwise OR holds
    // the ids of both.
    for (std::size_t byte = 0; byte < filter_->size(); ++byte) (*filter_)[byte] |= (*more.filter_)[byte];
  }
}

ListedBefore::Told ListedBefore::tell(const std::vector<std::string>& ids) const {
  Told told;
  // Cannot wrap below zero, since every digest stored was also counted.
  const std::uint64_t unkept = twins_ - digests_.size() / digestSize;
  std::uint64_t notKept = 0;
  for (std::size_t index = 0; index < ids.size(); ++index) {
    const platform::Data tag = tagOf(ids[index]);
    if (isKeptTwin(tag)) continue;
    ++notKept;
    // With 3 twins unkept and 5 entries matching no digest, each is undetermined, yet at least 2
    // must be new, so `oneIsNew` is set while `newOnes` stays empty.
    if (filterMayHold(tag) || unkept > 0) {
      told.undetermined = true;
    } else {
      told.newOnes.push_back(index);
    }
  }
  // Of the entries that are no kept twin, at most `unkept` were listed before: one more is new.
  // An earlier version's filter counted none of its ids, so no count tells anything beside it.
  told.oneIsNew = !told.newOnes.empty() || (!filter_ && unkept > 0 && notKept > unkept);
  return told;
}

std::string ListedBefore::text() const {
  std::string text = std::to_string(twins_) + ':' + platform::base64Encode(digests_);
  if (filter_) text += ':' + platform::base64Encode(*filter_);
  return text;
}

// The id's digest keyed by the install's secret: the list's kind goes into it, so the same id of
// two lists is two digests.
platform::Data ListedBefore::tagOf(std::string_view id) const {
  // The length prefixes keep kind and id apart: "ab" with "c" digests as "2:ab1:c", "a" with "bc"
  // as "1:a2:bc". Changing this layout would stop stored digests and filters from matching.
  platform::HmacSha256 digest(*secret_);
  digest.add(std::to_string(kind_.size()) + ':');
  digest.add(kind_);
  digest.add(std::to_string(id.size()) + ':');
  digest.add(id);
  return digest.finish();
}

bool ListedBefore::isKeptTwin(const platform::Data& tag) const {
  // Steps by whole digests, so a match cannot straddle two neighbours.
  for (std::size_t at = 0; at + digestSize <= digests_.size(); at += digestSize) {
    if (std::equal(tag.begin(), tag.begin() + digestSize, digests_.begin() + static_cast<std::ptrdiff_t>(at))) {
      return true;
    }
  }
  return false;
}

bool ListedBefore::filterMayHold(const platform::Data& tag) const {
  if (!filter_) return false;
  const std::vector<std::size_t> positions = filterPositions(tag);
  // One clear bit proves the id was not added; four set bits may come from other ids.
  return std::all_of(positions.begin(), positions.end(), [this](std::size_t position) {
    return ((*filter_)[position / 8] & (1u << (position % 8))) != 0;
  });
}

ListedBefore::Told tellByListBefore(const std::optional<ListedBefore>& before, const std::vector<std::string>& ids) {
  if (before) return before->tell(ids);
  return {.undetermined = !ids.empty()};
}

}  // namespace app
