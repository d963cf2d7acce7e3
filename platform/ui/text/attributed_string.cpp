/*
 * Keeps attributes as a list of runs in the order they came, neither merged nor split, and works
 * out the look at a byte only when asked. Setting attributes is thus cheap, while reading them
 * walks the whole list.
 */
#include "platform/ui/text/attributed_string.h"

namespace platform {

namespace {
template <class T>
void overlay(std::optional<T>& into, const std::optional<T>& from) {
  if (from) into = from;
}
}  // namespace

NSAttributedString::NSAttributedString(std::string text, NSTextAttributes attributes)
    : text_(std::move(text)) {
  if (!text_.empty()) runs_.push_back({0, text_.size(), std::move(attributes)});
}

NSTextAttributes NSAttributedString::attributesAt(std::size_t location) const {
  NSTextAttributes result;
  for (const Run& run : runs_) {
    // The end is exclusive: a run at 2 of length 3 covers bytes 2 to 4.
    if (location < run.location || location >= run.location + run.length) continue;
    const NSTextAttributes& a = run.attributes;
    overlay(result.font, a.font);
    overlay(result.foregroundColor, a.foregroundColor);
    overlay(result.backgroundColor, a.backgroundColor);
    overlay(result.underlineStyle, a.underlineStyle);
    overlay(result.kern, a.kern);
    overlay(result.alignment, a.alignment);
    overlay(result.lineSpacing, a.lineSpacing);
    overlay(result.paragraphSpacing, a.paragraphSpacing);
    overlay(result.link, a.link);
  }
  return result;
}

void NSAttributedString::addAttributes(const NSTextAttributes& attributes, std::size_t location,
                                       std::size_t length) {
  if (location >= text_.size()) return;
  // A length past the end is cut: location 7 and length 5 in 10 bytes keep 3. Comparing with what
  // remains avoids a sum of location and length that could overflow.
  runs_.push_back({location, std::min(length, text_.size() - location), attributes});
}

void NSAttributedString::append(const NSAttributedString& other) {
  const std::size_t offset = text_.size();
  text_ += other.text_;
  for (Run run : other.runs_) {
    run.location += offset;
    runs_.push_back(std::move(run));
  }
}

}  // namespace platform
