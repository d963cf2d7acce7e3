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

}  // namespace app
