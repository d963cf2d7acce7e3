#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

// One font file, opened with FreeType for its metrics and cairo's drawing and with HarfBuzz for
// shaping, shared by every UIFont of that face. Metrics are kept in font units; a UIFont scales
// them to its point size.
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
  // Unique to this face for the life of the process, unlike its address, which a later face may
  // reuse: what caches of shaped text know the face by.
  std::uint64_t serial() const { return serial_; }
  const std::string& familyName() const { return familyName_; }
  // Whether the face has a glyph of its own for `scalar`.
  bool covers(char32_t scalar) const;
  // The face as HarfBuzz shapes with it (an hb_font_t), scaled to font units.
  void* harfBuzzFont() const { return harfBuzzFont_; }
  // The face as cairo draws it (a cairo_font_face_t), made on first use.
  void* cairoFace() const;

  // The installed faces tried, in order, for a character a face lacks; opened once. None missing
  // is an error: the list is what scripts/setup installs.
  static const std::vector<std::shared_ptr<const FontFace>>& fallbacks();

 private:
  FontFace(void* face, void* harfBuzzFont);

  void* face_;  // FT_Face; kept opaque so callers need no FreeType headers
  void* harfBuzzFont_;  // hb_font_t, read from the file apart from FreeType, so shaping needs no lock
  Metrics metrics_;
  std::uint64_t serial_;
  std::string familyName_;
  mutable std::mutex mutex_;
  mutable void* cairoFace_ = nullptr;
};

}  // namespace platform
