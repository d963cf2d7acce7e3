#include "platform/graphics/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H
#include <cairo-ft.h>

#include <optional>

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
  // A face of bitmaps only (colour emoji) names its units in its header alone.
  if (const auto* head = static_cast<const TT_Header*>(FT_Get_Sfnt_Table(face, FT_SFNT_HEAD));
      metrics_.unitsPerEm == 0 && head != nullptr) {
    metrics_.unitsPerEm = head->Units_Per_EM;
  }
  if (metrics_.unitsPerEm <= 0) metrics_.unitsPerEm = 1;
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
    auto* ftFace = static_cast<FT_Face>(face_);
    auto* face = cairo_ft_font_face_create_for_ft_face(
        ftFace, FT_LOAD_NO_HINTING | (FT_HAS_COLOR(ftFace) ? FT_LOAD_COLOR : 0));
    cairo_font_face_set_user_data(face, &kFreeTypeFaceKey, face_, closeFreeTypeFace);
    cairoFace_ = face;
  }
  return cairoFace_;
}

namespace {

// Characters that join or vary the ones around them and draw nothing of their own: a joiner, a
// variation selector, a tag.
bool drawsNothing(char32_t scalar) {
  return scalar == 0x200C || scalar == 0x200D || (scalar >= 0xFE00 && scalar <= 0xFE0F) ||
         (scalar >= 0xE0020 && scalar <= 0xE007F) || (scalar >= 0xE0100 && scalar <= 0xE01EF);
}

// Where Debian's packages put the fallback faces (scripts/setup installs them).
constexpr const char* kFallbackFiles[] = {
    "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf",
    "/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf",
};

}  // namespace

const std::vector<std::shared_ptr<const FontFace>>& FontFace::fallbacks() {
  static const std::vector<std::shared_ptr<const FontFace>> faces = [] {
    std::vector<std::shared_ptr<const FontFace>> opened;
    for (const char* file : kFallbackFiles) {
      if (auto face = FontFace::open(file)) opened.push_back(std::move(face));
    }
    return opened;
  }();
  return faces;
}

FontFace::Glyph FontFace::ownGlyph(char32_t scalar) const {
  auto* face = static_cast<FT_Face>(face_);
  Glyph glyph;
  glyph.index = FT_Get_Char_Index(face, scalar);
  FT_Fixed advance = 0;
  FT_Get_Advance(face, glyph.index, FT_LOAD_NO_SCALE, &advance);
  glyph.advance = static_cast<double>(advance);
  return glyph;
}

std::optional<FontFace::Glyph> FontFace::fallbackGlyph(char32_t scalar) const {
  for (const auto& fallback : fallbacks()) {
    if (fallback.get() == this) break;
    std::lock_guard lock(fallback->mutex_);
    const Glyph other = fallback->ownGlyph(scalar);
    if (other.index == 0) continue;
    // Drawn at this face's size: its advance in this face's units.
    return Glyph{other.index, other.advance * metrics_.unitsPerEm / fallback->metrics_.unitsPerEm, fallback.get()};
  }
  return std::nullopt;
}

FontFace::Line FontFace::layOut(std::u32string_view scalars) const {
  auto* face = static_cast<FT_Face>(face_);
  std::lock_guard lock(mutex_);
  Line line;
  line.glyphs.reserve(scalars.size());
  double& total = line.advance;
  unsigned previous = 0;
  for (char32_t scalar : scalars) {
    if (drawsNothing(scalar)) {
      line.glyphs.push_back({0, total, total, nullptr, false});
      continue;
    }
    auto found = glyphs_.find(scalar);
    if (found == glyphs_.end()) {
      Glyph glyph = ownGlyph(scalar);
      if (glyph.index == 0 && scalar > 0x20) glyph = fallbackGlyph(scalar).value_or(glyph);
      found = glyphs_.emplace(scalar, glyph).first;
    }
    const Glyph& glyph = found->second;
    if (previous != 0 && glyph.face == nullptr && FT_HAS_KERNING(face)) {
      FT_Vector kerning{};
      if (FT_Get_Kerning(face, previous, glyph.index, FT_KERNING_UNSCALED, &kerning) == 0) {
        total += kerning.x;
      }
    }
    total += glyph.advance;
    line.glyphs.push_back({glyph.index, total - glyph.advance, total, glyph.face});
    previous = glyph.face == nullptr ? glyph.index : 0;
  }
  return line;
}

}  // namespace platform
