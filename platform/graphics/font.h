#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/geometry.h"

namespace platform {

class FontFace;

// A font by name and point size with real metrics. The Roboto family comes from the installed
// Roboto files; the system fonts and the Helvetica Neue names the app asks for map to Roboto
// faces but keep their own names. A value: copies share the opened face.
class UIFont {
 public:
  static constexpr CGFloat systemFontSize = 17;
  static constexpr CGFloat labelFontSize = 17;
  static constexpr CGFloat buttonFontSize = 18;

  // None for a name with no installed face.
  static std::optional<UIFont> named(std::string_view name, CGFloat size);
  static UIFont systemFont(CGFloat size);
  static UIFont boldSystemFont(CGFloat size);
  // Where the Roboto files are read from: VELM_FONTS_DIR when set, else the Debian location.
  static std::string fontsDirectory();

  const std::string& fontName() const { return name_; }
  std::string familyName() const;
  CGFloat pointSize() const { return size_; }
  CGFloat ascender() const;
  CGFloat descender() const;
  CGFloat lineHeight() const;
  CGFloat leading() const;
  CGFloat capHeight() const;
  CGFloat xHeight() const;
  UIFont withSize(CGFloat size) const;

  // Width of one line of UTF-8 text as it is drawn: shaped, emoji sequences as one glyph.
  CGFloat widthOf(std::string_view text) const;
  // A start of one line that ends between two characters a reader sees (grapheme clusters): its
  // end in bytes of the text and its width.
  struct LineStart {
    std::size_t bytes = 0;
    CGFloat width = 0;
  };
  // Every such start, from one shaping pass: the first is empty, the last the whole line.
  std::vector<LineStart> widthsOfStarts(std::string_view text) const;
  // One line of text: its width and the line height.
  CGSize sizeOf(std::string_view text) const { return {widthOf(text), lineHeight()}; }

  // The opened face, for drawing.
  const FontFace& face() const { return *face_; }

  bool operator==(const UIFont& other) const {
    return name_ == other.name_ && size_ == other.size_;
  }

 private:
  UIFont(std::string name, std::shared_ptr<const FontFace> face, CGFloat size)
      : name_(std::move(name)), face_(std::move(face)), size_(size) {}
  CGFloat scaled(double fontUnits) const;

  std::string name_;
  std::shared_ptr<const FontFace> face_;
  CGFloat size_;
};

}  // namespace platform
