#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/data.h"

namespace app {

// What the list of a thing named only by its form held before the thing first left, as far as a
// read after it needs: only an entry the list gives back as the thing was sent can be taken for
// it, so only those entries (its twins, usually none) are kept, exactly, with the thing in doubt
// for as long as it is. Each is kept by a 64-bit digest of its id keyed by the install's secret,
// so the kept-keys file holds no id of the back end's; the thing's own new entry is taken for a
// twin only where its digest meets one of theirs (one in 2^59 with every twin kept). Past
// `mostTwins` the rest are counted, not kept: an entry that is not a kept twin is then new only
// where there are more of them than twins went unkept, and otherwise nothing tells, so the thing
// stays in doubt and nothing is sent. Files of earlier versions kept every id listed, in the clear
// or as a filter that may take an id for listed when it was not; an entry such a filter may hold
// tells nothing either.
class ListedBefore {
 public:
  static constexpr std::size_t mostTwins = 32;
  static constexpr std::size_t digestSize = 8;
  // The most room it takes in the file: the count of twins, and their digests as Base64.
  static constexpr std::size_t textSize = 21 + (mostTwins * digestSize + 2) / 3 * 4;

  // What the entries of a read that give the thing back as it was sent tell of it.
  struct Told {
    // Those certainly not listed before the thing left: each of them is the thing.
    std::vector<std::size_t> newOnes = {};
    // Whether one of them is certainly new, though not always which (twins counted, not kept).
    bool oneIsNew = false;
    // Whether some may be new and nothing tells which: unless one is new, the read proves
    // neither that the thing is held nor that it is missing.
    bool undetermined = false;
  };

  // The twins of a thing in the list of `kind`: `twinIds`, the ids of the entries listed as it
  // is sent, digested with `secret`.
  ListedBefore(std::shared_ptr<const platform::Data> secret, std::string kind, const std::vector<std::string>& twinIds);
  // An earlier version's list before, which named every id listed (`ids`): kept as its filter.
  static ListedBefore ofEveryId(std::shared_ptr<const platform::Data> secret, std::string kind,
                                const std::vector<std::string>& ids);
  // As `text` wrote it, or an earlier version's filter; none for a text that is neither.
  static std::optional<ListedBefore> read(std::shared_ptr<const platform::Data> secret, std::string kind,
                                          std::string_view text);

  // The twins of other words going under the same key (a correction), kept beside these.
  void add(const ListedBefore& more);
  // What the entries `ids` of a read, each listed as the thing was sent, tell of it.
  Told tell(const std::vector<std::string>& ids) const;
  std::string text() const;

 private:
  ListedBefore(std::shared_ptr<const platform::Data> secret, std::string kind);
  platform::Data tagOf(std::string_view id) const;
  bool isKeptTwin(const platform::Data& tag) const;
  bool filterMayHold(const platform::Data& tag) const;

  std::shared_ptr<const platform::Data> secret_;
  std::string kind_;
  // How many twins there were, and the digests of the first `mostTwins`, one after another.
  std::uint64_t twins_ = 0;
  platform::Data digests_;
  // An earlier version's filter of every id listed: 8,192 bits, 4 probes.
  std::optional<platform::Data> filter_;
};

// What the entries `ids` of a read, each listed as a thing was sent, tell of it by its list
// before (`before`): where that is unknown, any of them may be new and nothing tells.
ListedBefore::Told tellByListBefore(const std::optional<ListedBefore>& before, const std::vector<std::string>& ids);

}  // namespace app
