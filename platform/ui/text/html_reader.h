#pragma once

#include <optional>
#include <string>

#include "platform/foundation/data.h"
#include "platform/ui/text/attributed_string.h"

namespace platform {

// The attributed-string reader for HTML documents in UTF-8, for the simple markup the app shows:
// b/strong bold, i/em italic, br and p breaks, entities, whitespace collapsed as a browser does;
// other tags keep their text, and head, style and script drop theirs. Text is 12-point, in the
// app's font family: "<family>-Regular", "-Bold", "-Italic" and "-BoldItalic", the system font
// where the family lacks a face. None for bytes that are not UTF-8 or a tag that never closes.
std::optional<NSAttributedString> readHTML(const Data& utf8, const std::string& fontFamily);

}  // namespace platform
