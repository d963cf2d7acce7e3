/*
 * Resolves font names to opened faces and measures text and metrics in points. A fixed table turns
 * a name into a file, and a process-wide store turns the file into an opened face, so names mapped
 * to one file share one face. The face and the shaped lines report font units, which become points
 * only in the scaling step, so the point size plays no part in either lookup.
 */
#include "platform/graphics/font.h"

#include <cstdlib>
#include <map>
#include <mutex>

#include "platform/foundation/log.h"
#include "platform/graphics/font_face.h"
#include "platform/graphics/text_shaping.h"

namespace platform {

namespace {

constexpr const char* kSystemFontName = ".SFUI-Regular";
constexpr const char* kBoldSystemFontName = ".SFUI-Bold";

// The name a screen asks for, and the installed file that stands in for it.
const std::map<std::string, std::string, std::less<>>& faceFiles() {
  static const std::map<std::string, std::string, std::less<>> files = {
      {"Roboto-Thin", "Roboto-Thin.ttf"},
      {"Roboto-ThinItalic", "Roboto-ThinItalic.ttf"},
      {"Roboto-Light", "Roboto-Light.ttf"},
      {"Roboto-LightItalic", "Roboto-LightItalic.ttf"},
      {"Roboto-Regular", "Roboto-Regular.ttf"},
      {"Roboto-Italic", "Roboto-Italic.ttf"},
      {"Roboto-Medium", "Roboto-Medium.ttf"},
      {"Roboto-MediumItalic", "Roboto-MediumItalic.ttf"},
      {"Roboto-Bold", "Roboto-Bold.ttf"},
      {"Roboto-BoldItalic", "Roboto-BoldItalic.ttf"},
      {"Roboto-Black", "Roboto-Black.ttf"},
      {"Roboto-BlackItalic", "Roboto-BlackItalic.ttf"},
      {"HelveticaNeue-Bold", "Roboto-Bold.ttf"},
      {"HelveticaNeue-Light", "Roboto-Light.ttf"},
      {kSystemFontName, "Roboto-Regular.ttf"},
      {kBoldSystemFontName, "Roboto-Bold.ttf"},
  };
  return files;
}

// Faces are opened once per file and kept for the life of the process.
std::shared_ptr<const FontFace> faceForFile(const std::string& file) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<const FontFace>> opened;
  // Held while the file is opened too, so two threads asking for the same file cannot open it
  // twice.
  std::lock_guard lock(mutex);
  auto found = opened.find(file);
  if (found != opened.end()) return found->second;
  auto face = FontFace::open(std::filesystem::path(UIFont::fontsDirectory()) / file);
  // A failure isn't stored, so the next request tries the file again.
  if (face != nullptr) opened.emplace(file, face);
  return face;
}

}  // namespace

std::string UIFont::fontsDirectory() {
  if (const char* dir = std::getenv("VELM_FONTS_DIR"); dir != nullptr && *dir != '\0') return dir;
  return "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF";
}

std::optional<UIFont> UIFont::named(std::string_view name, CGFloat size) {
  const auto& files = faceFiles();
  auto file = files.find(name);
  if (file == files.end()) {
    Log::warning("No font named " + std::string(name));
    return std::nullopt;
  }
  auto face = faceForFile(file->second);
  if (face == nullptr) return std::nullopt;
  // The font keeps the name it was asked for: HelveticaNeue-Bold and Roboto-Bold share a face yet
  // compare unequal.
  return UIFont(std::string(name), std::move(face), size);
}

UIFont UIFont::systemFont(CGFloat size) {
  auto font = named(kSystemFontName, size);
  // The build installs Roboto; without it no screen can be laid out.
  if (!font) {
    Log::error("The system font is not installed");
    std::abort();
  }
  return *font;
}

UIFont UIFont::boldSystemFont(CGFloat size) {
  auto font = named(kBoldSystemFontName, size);
  if (!font) {
    Log::error("The bold system font is not installed");
    std::abort();
  }
  return *font;
}

std::string UIFont::familyName() const {
  // Mapped names answer for themselves, since the face would report the family written in the file
  // it was opened from.
  if (name_.starts_with("HelveticaNeue")) return "Helvetica Neue";
  if (name_.starts_with(".SFUI")) return "System Font";
  return face_->familyName();
}

CGFloat UIFont::scaled(double fontUnits) const {
  // With 2048 units to the em, 1024 units at size 17 are 1024 * 17 / 2048 = 8.5 points. The face
  // keeps its units per em above zero, so the division holds.
  return fontUnits * size_ / face_->metrics().unitsPerEm;
}

CGFloat UIFont::ascender() const { return scaled(face_->metrics().ascender); }
CGFloat UIFont::descender() const { return scaled(face_->metrics().descender); }
CGFloat UIFont::lineHeight() const { return scaled(face_->metrics().lineHeight); }
// The descender is negative below the baseline, so adding it takes its depth away: a line height
// of 20, ascender 15 and descender -4 leave 1.
CGFloat UIFont::leading() const { return lineHeight() - ascender() + descender(); }
CGFloat UIFont::capHeight() const { return scaled(face_->metrics().capHeight); }
CGFloat UIFont::xHeight() const { return scaled(face_->metrics().xHeight); }

UIFont UIFont::withSize(CGFloat size) const { return UIFont(name_, face_, size); }

CGFloat UIFont::widthOf(std::string_view text) const {
  return scaled(ShapedLineCache::shared().line(*face_, text)->advance);
}

std::vector<UIFont::LineStart> UIFont::widthsOfStarts(std::string_view text) const {
  const std::shared_ptr<const ShapedLine> line = ShapedLineCache::shared().line(*face_, text);
  std::vector<LineStart> starts;
  // One more than the characters, for the empty start; a line without characters gives that start
  // alone.
  starts.reserve(line->characters.size() + 1);
  starts.push_back({0, 0});
  // Each x runs from the start of the line, so it is scaled as it stands and not summed.
  for (const ShapedLine::CharacterEnd& end : line->characters) starts.push_back({end.bytes, scaled(end.x)});
  return starts;
}

}  // namespace platform
