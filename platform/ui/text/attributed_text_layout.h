#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/color.h"
#include "platform/graphics/font.h"
#include "platform/graphics/geometry.h"
#include "platform/ui/text/attributed_string.h"

namespace platform {

// A piece of a line drawn in one look.
struct TextFragment {
  std::string text;
  UIFont font;
  UIColor color;
  bool underlined = false;
  CGFloat width = 0;
  // The address when the piece is part of a link.
  std::optional<std::string> link;
};

// One line: its pieces left to right, its width, and the tallest piece's ascent and height.
struct TextLine {
  std::vector<TextFragment> fragments;
  // Where the line lies in the laid-out text, in bytes.
  std::size_t from = 0;
  std::size_t to = 0;
  CGFloat width = 0;
  CGFloat ascent = 0;
  CGFloat height = 0;
};

struct AttributedTextLayout {
  std::vector<TextLine> lines;
  NSTextAlignment alignment = NSTextAlignment::natural;

  CGSize size() const;
  // Keeps the first `count` lines, or as many as fit the height when `count` is 0 (at least one).
  void keepLines(int count, CGFloat height);
  // Cuts every line wider than the width from its end and closes it with an ellipsis.
  void truncateToWidth(CGFloat width);
};

// How lines are broken beside fitting the width. A label's text, as on the phone, pushes a word
// down so that a paragraph's last line never holds one word alone when the two fit.
enum class LineBreakStrategy { none, pushOut };

// Lays out attributed text run by run, each in its own font, colour and underline (the view's
// font and colour where a run sets none), broken at newlines and, when `maxWidth` is positive,
// between words so that a line fits; a word wider than the line stands alone. `maxLines` 0 means
// no limit.
AttributedTextLayout layOutAttributedText(const NSAttributedString& text, const UIFont& font, const UIColor& color,
                                          NSTextAlignment alignment, CGFloat maxWidth, int maxLines,
                                          LineBreakStrategy strategy = LineBreakStrategy::none);

// Lays out as above, keeping `maxLines` lines, or as many as fit `maxHeight` when `maxLines` is 0.
// When text is left over, the last line kept runs on with the rest of its paragraph and is cut at
// `maxWidth` with an ellipsis, so the reader sees that more follows. One-line text (`maxLines` 1)
// is not wrapped.
AttributedTextLayout layOutTruncatingTail(const NSAttributedString& text, const UIFont& font, const UIColor& color,
                                          NSTextAlignment alignment, CGFloat maxWidth, int maxLines,
                                          CGFloat maxHeight, LineBreakStrategy strategy = LineBreakStrategy::none);

}  // namespace platform
