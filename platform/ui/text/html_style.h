#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/graphics/color.h"
#include "platform/graphics/font.h"
#include "platform/ui/text/attributed_string.h"

namespace platform {

// The look of HTML text where the reader stands: what the enclosing elements and their inline
// `style` set.
struct HTMLTextStyle {
  CGFloat size = 12;
  int weight = 400;
  bool italic = false;
  bool underlined = false;
  UIColor color = UIColor::black();
  std::optional<NSTextAlignment> alignment;
  // Space below a paragraph that ends here.
  CGFloat paragraphSpacing = 0;
  // The installed family every `font-family` of the markup maps to, as the app chooses it.
  std::string family;
  // The address of the link the text belongs to.
  std::optional<std::string> link;

  // The face of `family` nearest the weight and slant ("<family>-Bold", "-LightItalic"...), the
  // system font where the family lacks it.
  UIFont font() const;
};

// Applies the declarations of an inline `style` attribute the reader knows (font-family with a
// weight in its name, font-size, font-weight, font-style, color, text-decoration, text-align);
// others and malformed values are passed over.
void applyInlineStyle(HTMLTextStyle& style, std::string_view declarations);
// "#RGB", "#RRGGBB", "rgb(r, g, b)" or a basic colour name; none for anything else.
std::optional<UIColor> parseCSSColor(std::string_view value);

// HTML names and CSS values compare without regard to ASCII case.
std::string asciiLowercase(std::string_view text);

}  // namespace platform
