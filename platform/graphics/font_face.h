#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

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
  // Sum of the advances of the text's glyphs, with kerning where the face has it, in font units.
  double advanceOf(std::u32string_view scalars) const;

 private:
  explicit FontFace(void* face);

  void* face_;  // FT_Face; kept opaque so callers need no FreeType headers
  Metrics metrics_;
  std::string familyName_;
  mutable std::mutex mutex_;
  mutable std::map<char32_t, std::pair<unsigned, double>> glyphs_;  // glyph index, advance
};

}  // namespace platform
