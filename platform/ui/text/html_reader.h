#pragma once

#include <optional>
#include <string>

#include "platform/foundation/data.h"
#include "platform/ui/text/attributed_string.h"

namespace platform {

// The attributed-string reader for HTML documents in UTF-8, for the simple markup the app shows:
// b/strong bold, i/em italic, u underlined, headings larger and bold, br and block breaks with a
// paragraph's spacing below it, list items after a bullet ("•", or their number in an ordered
// list), links blue and underlined with their address as the text's link, the inline `style` of
// any element and the colour of `font`, entities, whitespace collapsed as a browser does; other
// tags keep their text, and head, style and script drop theirs. Text is `fontSize`-point black in
// the given installed font family ("<family>-Regular", "-Bold"... faces, the system font where
// one is missing) unless the markup says otherwise.
// None for bytes that are not UTF-8 or a tag that never closes.
std::optional<NSAttributedString> readHTML(const Data& utf8, const std::string& fontFamily, CGFloat fontSize = 12);

}  // namespace platform
