#include "platform/graphics/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include "platform/foundation/log.h"

namespace platform {

namespace {

// FreeType's library handle is not thread-safe for opening faces; one handle, one lock.
struct SharedLibrary {
  FT_Library handle = nullptr;
  std::mutex mutex;
  SharedLibrary() {
    if (FT_Init_FreeType(&handle) != 0) handle = nullptr;
  }
};

SharedLibrary& library() {
  static SharedLibrary shared;
  return shared;
}

}  // namespace

std::shared_ptr<FontFace> FontFace::open(const std::filesystem::path& file) {
  SharedLibrary& lib = library();
  std::lock_guard lock(lib.mutex);
  FT_Face face = nullptr;
  if (lib.handle == nullptr || FT_New_Face(lib.handle, file.c_str(), 0, &face) != 0) {
    Log::warning("Font file could not be opened: " + file.string());
    return nullptr;
  }
  return std::shared_ptr<FontFace>(new FontFace(face));
}

FontFace::FontFace(void* handle) : face_(handle) {
  auto* face = static_cast<FT_Face>(handle);
  metrics_.unitsPerEm = face->units_per_EM;
  metrics_.ascender = face->ascender;
  metrics_.descender = face->descender;
  metrics_.lineHeight = face->height;
  if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
      os2 != nullptr && os2->version >= 2) {
    metrics_.capHeight = os2->sCapHeight;
    metrics_.xHeight = os2->sxHeight;
  }
  familyName_ = face->family_name != nullptr ? face->family_name : "";
}

FontFace::~FontFace() {
  std::lock_guard lock(library().mutex);
  FT_Done_Face(static_cast<FT_Face>(face_));
}

double FontFace::advanceOf(std::u32string_view scalars) const {
  auto* face = static_cast<FT_Face>(face_);
  std::lock_guard lock(mutex_);
  double total = 0;
  unsigned previous = 0;
  for (char32_t scalar : scalars) {
    auto found = glyphs_.find(scalar);
    if (found == glyphs_.end()) {
      const unsigned index = FT_Get_Char_Index(face, scalar);
      FT_Fixed advance = 0;
      FT_Get_Advance(face, index, FT_LOAD_NO_SCALE, &advance);
      found = glyphs_.emplace(scalar, std::pair{index, static_cast<double>(advance)}).first;
    }
    const auto [index, advance] = found->second;
    if (previous != 0 && FT_HAS_KERNING(face)) {
      FT_Vector kerning{};
      if (FT_Get_Kerning(face, previous, index, FT_KERNING_UNSCALED, &kerning) == 0) {
        total += kerning.x;
      }
    }
    total += advance;
    previous = index;
  }
  return total;
}

}  // namespace platform
