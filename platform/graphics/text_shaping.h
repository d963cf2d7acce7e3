#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace platform {

class FontFace;

// One line of text as it is drawn and measured. Its characters (what a reader sees as one: a
// letter with its accents, an emoji with its modifiers) are each drawn from the first face that
// has all of it: the line's own, else a fallback (emoji in colour, then symbols). Each run of one
// face is shaped by HarfBuzz, so a sequence the face draws as one glyph (a flag, a family, a
// skin tone) is one glyph, and marks sit on their letters. Positions are in the line face's
// units; a fallback's glyphs are scaled to the same point size.
struct ShapedLine {
  struct Glyph {
    unsigned index = 0;
    double x = 0;  // from the start of the line
    double y = 0;  // up from the baseline
    const FontFace* face = nullptr;  // the face it is drawn from
  };
  // Where a character ends, in bytes of the text, and where the line ends when it ends there.
  struct CharacterEnd {
    std::size_t bytes = 0;
    double x = 0;
  };
  std::vector<Glyph> glyphs;
  std::vector<CharacterEnd> characters;
  double advance = 0;
};

// Left to right, in the script HarfBuzz reads from the text; a malformed byte is a character.
ShapedLine shapeLine(const FontFace& face, std::string_view text);

}  // namespace platform
