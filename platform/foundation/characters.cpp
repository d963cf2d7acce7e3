#include "platform/foundation/characters.h"

#include <unicode/brkiter.h>

#include <memory>

#include "platform/foundation/icu_bridge.h"

namespace platform {

std::string firstCharacter(std::string_view text) {
  if (text.empty()) return {};
  const icu::UnicodeString unicode = icu_bridge::toUnicode(text);
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> characters(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  if (U_FAILURE(status) || !characters) return icu_bridge::toUtf8(unicode.tempSubString(0, unicode.moveIndex32(0, 1)));
  characters->setText(unicode);
  characters->first();
  const int32_t end = characters->next();
  return icu_bridge::toUtf8(unicode.tempSubString(0, end == icu::BreakIterator::DONE ? unicode.length() : end));
}

}  // namespace platform
