#pragma once

#include <cstdint>
#include <map>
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

// A screening save as it left: the parts the server held then, its number among the uploads the
// screen has started, whether no other upload was out beside it, and its body.
struct SentScreeningSave {
  std::int64_t countBefore = 0;
  std::uint64_t number = 0;
  bool alone = true;
  std::map<std::string, std::string> body = {};
};

// What a failed save still tells once the parts are counted again (`countNow`, after
// `uploadsStarted` uploads): nothing when the hand-over tells all there is, nor when the count shows
// the save stored: grown past the count it left with, while no other upload was out from its
// leaving to the count, so the growth is its own. Else the failure, whose outcome stays unknown
// until the part's picture is read back (a retake of a part held leaves the count as it was).
std::optional<std::string> failureStillToTell(const std::optional<std::string>& failure, const SentScreeningSave& sent,
                                              std::int64_t countNow, std::uint64_t uploadsStarted, bool handingOver);

}  // namespace app
