#include "platform/foundation/characters.h"

#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <memory>

namespace platform {

namespace {

// Opening a break iterator reads ICU's rules; each thread opens one and keeps it.
icu::BreakIterator* characterIterator() {
  thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> opened(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    return U_SUCCESS(status) ? std::move(opened) : nullptr;
  }();
  return iterator.get();
}

// One character per scalar, where ICU cannot break the text.
std::vector<std::size_t> scalarEnds(std::string_view text) {
  std::vector<std::size_t> ends;
  for (std::size_t at = 1; at <= text.size(); ++at) {
    if (at == text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) ends.push_back(at);
  }
  return ends;
}

}  // namespace

std::vector<std::size_t> characterEnds(std::string_view text) {
  if (text.empty()) return {};
  icu::BreakIterator* characters = characterIterator();
  UErrorCode status = U_ZERO_ERROR;
  // Read in place as UTF-8, so that the boundaries come back as byte offsets.
  UText* utf8 = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
  if (characters == nullptr || U_FAILURE(status)) {
    utext_close(utf8);
    return scalarEnds(text);
  }
  characters->setText(utf8, status);
  std::vector<std::size_t> ends;
  if (U_SUCCESS(status)) {
    characters->first();
    for (int32_t end = characters->next(); end != icu::BreakIterator::DONE; end = characters->next()) {
      ends.push_back(static_cast<std::size_t>(end));
    }
  }
  // The iterator keeps a shallow copy of the text; it must not outlive the closed UText.
  characters->setText(icu::UnicodeString());
  utext_close(utf8);
  if (U_FAILURE(status) || ends.empty() || ends.back() != text.size()) return scalarEnds(text);
  return ends;
}

std::string firstCharacter(std::string_view text) {
  if (text.empty()) return {};
  return std::string(text.substr(0, characterEnds(text).front()));
}

}  // namespace platform
