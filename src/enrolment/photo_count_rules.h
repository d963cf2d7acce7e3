#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app {

// The most screening photographs a participant may send.
inline constexpr std::int64_t kMostScreeningPhotos = 3;

// What the photo selection screen shows for the number of photographs saved; none for a count
// that changes nothing (above the limit, or negative).
struct PhotoCountTexts {
  // None keeps the instruction as it is.
  std::optional<std::string> instruction;
  std::string doneTitle;
  bool reviewEnabled = false;
};
std::optional<PhotoCountTexts> photoCountTexts(std::int64_t totalCount);

}  // namespace app
