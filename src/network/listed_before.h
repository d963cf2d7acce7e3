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

// The ids a list held before a thing named only by its form left, kept with the thing in doubt
// for as long as it is: a fixed-size filter of the ids' digests, keyed by the install's secret,
// so the kept-keys file holds no id of the back end's and every thing in doubt takes the same
// room however long its list. The filter may answer that an id was listed when it was not, never
// the reverse: an entry it cannot tell is new is never counted as the thing. Where it takes the
// thing's own new entry for an old one, the read finds the thing absent and it goes again: about
// one in sixty among 900 ids, one in a hundred million among twenty.
class ListedBefore {
 public:
  static constexpr std::size_t bits = 8192;
  static constexpr std::size_t probes = 4;
  // The room the filter takes in the file, as Base64.
  static constexpr std::size_t textSize = (bits / 8 + 2) / 3 * 4;

  // The ids `ids` of the list of `kind`, digested with `secret`.
  ListedBefore(std::shared_ptr<const platform::Data> secret, std::string kind, const std::vector<std::string>& ids);
  // A filter as `text` wrote it; none for a text that is no filter.
  static std::optional<ListedBefore> read(std::shared_ptr<const platform::Data> secret, std::string kind,
                                          std::string_view text);

  // Whether `id` may have been listed; false only for an id that certainly was not.
  bool mayHold(std::string_view id) const;
  std::string text() const;

 private:
  ListedBefore(std::shared_ptr<const platform::Data> secret, std::string kind, platform::Data filter);
  std::vector<std::size_t> positionsOf(std::string_view id) const;

  std::shared_ptr<const platform::Data> secret_;
  std::string kind_;
  platform::Data filter_;
};

}  // namespace app
