#pragma once

#include <compare>

namespace platform {

// A row (tables) or item (collections) in a section.
struct IndexPath {
  int section = 0;
  int row = 0;

  int item() const { return row; }
  auto operator<=>(const IndexPath&) const = default;
};

}  // namespace platform
