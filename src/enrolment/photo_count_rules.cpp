/*
 * Decides, without touching a screen, what a stored photograph count shows and whether a failed
 * save still needs telling.
 */
#include "src/enrolment/photo_count_rules.h"

namespace app {

std::optional<PhotoCountTexts> photoCountTexts(std::int64_t totalCount) {
  switch (totalCount) {
    case 0:
      return PhotoCountTexts{"Please choose your first photo from the following choices:", "NEXT", false};
    case 1:
      return PhotoCountTexts{"Please choose your second photo from the following choices:", "DONE", true};
    case 2:
      return PhotoCountTexts{"Please choose your third photo from the following choices:", "DONE", true};
    case kMostScreeningPhotos:
      return PhotoCountTexts{std::nullopt, "DONE", true};
    default:
      return std::nullopt;
  }
}

std::optional<std::string> failureStillToTell(const std::optional<std::string>& failure, const SentScreeningSave& sent,
                                              std::int64_t countNow, std::uint64_t uploadsStarted, bool handingOver) {
  if (!failure || handingOver) return std::nullopt;
  // A save that left alone as number 4 with count 1 is taken as stored if the count is now 2 and 4
  // is still the latest upload; had a fifth started, the growth could be the fifth's.
  const bool onlyItsOwn = sent.alone && sent.number == uploadsStarted;
  if (onlyItsOwn && countNow > sent.countBefore) return std::nullopt;
  return failure;
}

}  // namespace app
