#include "platform/graphics/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H
#include <cairo-ft.h>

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

namespace {

const cairo_user_data_key_t kFreeTypeFaceKey{};

void closeFreeTypeFace(void* face) {
  std::lock_guard lock(library().mutex);
  FT_Done_Face(static_cast<FT_Face>(face));
}

}  // namespace

FontFace::~FontFace() {
  // cairo may still hold the face in its caches; it closes the FreeType face when it lets go.
  if (cairoFace_ != nullptr) {
    cairo_font_face_destroy(static_cast<cairo_font_face_t*>(cairoFace_));
    return;
  }
  closeFreeTypeFace(face_);
}

void* FontFace::cairoFace() const {
  std::lock_guard lock(mutex_);
  if (cairoFace_ == nullptr) {
    auto* face = cairo_ft_font_face_create_for_ft_face(static_cast<FT_Face>(face_), FT_LOAD_NO_HINTING);
    cairo_font_face_set_user_data(face, &kFreeTypeFaceKey, face_, closeFreeTypeFace);
    cairoFace_ = face;
  }
  return cairoFace_;
}

FontFace::Line FontFace::layOut(std::u32string_view scalars) const {
  auto* face = static_cast<FT_Face>(face_);
  std::lock_guard lock(mutex_);
  Line line;
  line.glyphs.reserve(scalars.size());
  double& total = line.advance;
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
    line.glyphs.push_back({index, total - advance, total});
    previous = index;
  }
  return line;
}

}  // namespace platform
