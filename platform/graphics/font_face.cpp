/*
 * Opens a font file in two libraries: FreeType supplies the metrics and the face cairo draws with,
 * HarfBuzz the font asked about coverage and shaping. Both handles live in one object until it is
 * destroyed, except that once a cairo face has been made, cairo decides when the FreeType face
 * closes. One lock shared by the process covers opening and closing FreeType faces.
 */
#include "platform/graphics/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <cairo-ft.h>
#include <hb.h>

#include <atomic>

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
  hb_blob_t* blob = hb_blob_create_from_file_or_fail(file.c_str());
  if (blob == nullptr) {
    // Closed directly, because the library lock is already held here and closeFreeTypeFace would
    // take it a second time.
    FT_Done_Face(face);
    Log::warning("Font file could not be read for shaping: " + file.string());
    return nullptr;
  }
  hb_face_t* shapingFace = hb_face_create(blob, 0);
  // The HarfBuzz face holds its own reference to the blob, and the font below one to the face, so
  // destroying the font later releases all three.
  hb_blob_destroy(blob);
  hb_font_t* shapingFont = hb_font_create(shapingFace);
  hb_face_destroy(shapingFace);
  return std::shared_ptr<FontFace>(new FontFace(face, shapingFont));
}

FontFace::FontFace(void* handle, void* harfBuzzFont) : face_(handle), harfBuzzFont_(harfBuzzFont) {
  static std::atomic<std::uint64_t> opened{0};
  serial_ = ++opened;
  auto* face = static_cast<FT_Face>(handle);
  metrics_.unitsPerEm = face->units_per_EM;
  // A face of bitmaps only (colour emoji) names its units in its header alone.
  if (const auto* head = static_cast<const TT_Header*>(FT_Get_Sfnt_Table(face, FT_SFNT_HEAD));
      metrics_.unitsPerEm == 0 && head != nullptr) {
    metrics_.unitsPerEm = head->Units_Per_EM;
  }
  // Font units are divided by this when they are turned into points, so it must not be zero.
  if (metrics_.unitsPerEm <= 0) metrics_.unitsPerEm = 1;
  metrics_.ascender = face->ascender;
  metrics_.descender = face->descender;
  metrics_.lineHeight = face->height;
  // Only tables from version 2 on have the cap height and x height fields.
  if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
      os2 != nullptr && os2->version >= 2) {
    metrics_.capHeight = os2->sCapHeight;
    metrics_.xHeight = os2->sxHeight;
  }
  familyName_ = face->family_name != nullptr ? face->family_name : "";
  // Positions in font units, unhinted, as the measuring and the drawing both read them.
  auto* font = static_cast<hb_font_t*>(harfBuzzFont_);
  const int units = static_cast<int>(metrics_.unitsPerEm);
  hb_font_set_scale(font, units, units);
  // Comes after the scale is set, since HarfBuzz ignores changes to an immutable font.
  hb_font_make_immutable(font);
}

namespace {

const cairo_user_data_key_t kFreeTypeFaceKey{};

void closeFreeTypeFace(void* face) {
  std::lock_guard lock(library().mutex);
  FT_Done_Face(static_cast<FT_Face>(face));
}

}  // namespace

FontFace::~FontFace() {
  hb_font_destroy(static_cast<hb_font_t*>(harfBuzzFont_));
  // cairo may still hold the face in its caches; it closes the FreeType face when it lets go.
  if (cairoFace_ != nullptr) {
    cairo_font_face_destroy(static_cast<cairo_font_face_t*>(cairoFace_));
    return;
  }
  closeFreeTypeFace(face_);
}

void* FontFace::cairoFace() const {
  // Two threads asking first at once get the same face. The pointer is borrowed; the reference
  // stays with this object.
  std::lock_guard lock(mutex_);
  if (cairoFace_ == nullptr) {
    auto* ftFace = static_cast<FT_Face>(face_);
    // Unhinted, to agree with the unhinted positions from shaping; colour glyphs are asked for
    // only where the face has them.
    auto* face = cairo_ft_font_face_create_for_ft_face(
        ftFace, FT_LOAD_NO_HINTING | (FT_HAS_COLOR(ftFace) ? FT_LOAD_COLOR : 0));
    cairo_font_face_set_user_data(face, &kFreeTypeFaceKey, face_, closeFreeTypeFace);
    cairoFace_ = face;
  }
  return cairoFace_;
}

namespace {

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
      // A file that can't be opened is left out, so the list may be shorter or empty; it is built
      // once, on the first call.
      if (auto face = FontFace::open(file)) opened.push_back(std::move(face));
    }
    return opened;
  }();
  return faces;
}

bool FontFace::covers(char32_t scalar) const {
  hb_codepoint_t glyph = 0;
  // Glyph 0 is the font's missing-glyph shape, so it counts as not covered.
  return hb_font_get_nominal_glyph(static_cast<hb_font_t*>(harfBuzzFont_), scalar, &glyph) != 0 && glyph != 0;
}

}  // namespace platform
