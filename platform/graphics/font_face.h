#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One font file opened with FreeType, shared by every UIFont of that face. Metrics are kept in
// font units; a UIFont scales them to its point size.
class FontFace {
 public:
  struct Metrics {
    double unitsPerEm = 1;
    double ascender = 0;
    double descender = 0;  // negative, below the baseline
    double lineHeight = 0;  // ascender - descender + line gap
    double capHeight = 0;
    double xHeight = 0;
  };

  // None, logged, when the file is missing or not a font.
  static std::shared_ptr<FontFace> open(const std::filesystem::path& file);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  const Metrics& metrics() const { return metrics_; }
  const std::string& familyName() const { return familyName_; }
  struct PlacedGlyph {
    unsigned index;
    double x;  // from the start of the line, in font units
    double end = 0;  // where the line ends when it ends after this glyph (its advance, no kerning after)
    // The face the glyph is drawn from: a fallback for a character this face lacks (an emoji, a
    // symbol), else this face (null).
    const FontFace* face = nullptr;
    // False for a character that only joins or varies others: it takes no room and draws nothing.
    bool drawn = true;
  };
  struct Line {
    std::vector<PlacedGlyph> glyphs;
    double advance = 0;
  };
  // The glyphs of one line, placed by their advances with kerning where the face has it. A
  // character the face lacks comes from the first fallback face that has it (emoji in colour, then
  // symbols), at the same size; characters that only join or vary others take no room.
  Line layOut(std::u32string_view scalars) const;
  // The advance of that line, in font units.
  double advanceOf(std::u32string_view scalars) const { return layOut(scalars).advance; }
  // The face as cairo draws it (a cairo_font_face_t), made on first use.
  void* cairoFace() const;

  // The installed faces tried, in order, for a character a face lacks; opened once. None missing
  // is an error: the list is what scripts/setup installs.
  static const std::vector<std::shared_ptr<const FontFace>>& fallbacks();

 private:
  explicit FontFace(void* face);
  struct Glyph {
    unsigned index = 0;
    double advance = 0;  // in this face's units, whichever face draws it
    const FontFace* face = nullptr;
  };
  // The glyph and advance of `scalar` in this face alone; index 0 when it has none.
  Glyph ownGlyph(char32_t scalar) const;
  // The glyph of the first fallback face that has `scalar`; none when none has.
  std::optional<Glyph> fallbackGlyph(char32_t scalar) const;

  void* face_;  // FT_Face; kept opaque so callers need no FreeType headers
  Metrics metrics_;
  std::string familyName_;
  mutable std::mutex mutex_;
  mutable std::map<char32_t, Glyph> glyphs_;
  mutable void* cairoFace_ = nullptr;
};

}  // namespace platform
