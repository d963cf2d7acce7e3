#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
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
// A long line is shaped in chunks of about `chunkBytes`, each ending where a word starts after a
// space, so that HarfBuzz works on a short buffer at a time; each chunk is shaped with its
// neighbours as context and one character past its end, so the glyphs are those of the whole line
// shaped at once.
inline constexpr std::size_t kShapingChunkBytes = 1024;
ShapedLine shapeLine(const FontFace& face, std::string_view text, std::size_t chunkBytes = kShapingChunkBytes);

// Lines shaped before, known by their face and text: a label drawn again as it was shapes
// nothing. A line is shaped in its face's units, so one serves every size of the face. It holds
// at most `budgetBytes` of shaped lines, letting the one used longest ago go first; a line larger
// than the whole budget is shaped and not kept.
class ShapedLineCache {
 public:
  explicit ShapedLineCache(std::size_t budgetBytes);
  ShapedLineCache(const ShapedLineCache&) = delete;
  ShapedLineCache& operator=(const ShapedLineCache&) = delete;

  std::shared_ptr<const ShapedLine> line(const FontFace& face, std::string_view text);
  // How many lines it has shaped since it was made.
  std::size_t linesShaped() const;
  std::size_t bytesHeld() const;

  // The one that text measuring and drawing share.
  static ShapedLineCache& shared();

 private:
  struct Entry {
    std::shared_ptr<const ShapedLine> line;
    std::size_t bytes = 0;
    std::list<const std::string*>::iterator use;
  };
  const std::size_t budget_;
  mutable std::mutex mutex_;
  // Keyed by the face's serial and the text; `uses_` points at the keys, the latest use first.
  std::unordered_map<std::string, Entry> entries_;
  std::list<const std::string*> uses_;
  std::size_t held_ = 0;
  std::size_t shaped_ = 0;
};

}  // namespace platform
