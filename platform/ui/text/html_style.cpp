#include "platform/ui/text/html_style.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <string>

namespace platform {

namespace {

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// A number at the start of the text, and the unit after it.
std::optional<std::pair<double, std::string>> number(std::string_view text) {
  std::size_t end = 0;
  while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.')) ++end;
  if (end == 0) return std::nullopt;
  try {
    return std::make_pair(std::stod(std::string(text.substr(0, end))), asciiLowercase(trimmed(text.substr(end))));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

void applyFontSize(HTMLTextStyle& style, std::string_view value) {
  const auto parsed = number(value);
  if (!parsed || parsed->first <= 0) return;
  const auto& [amount, unit] = *parsed;
  if (unit.empty() || unit == "px" || unit == "pt") {
    style.size = amount;
  } else if (unit == "em" || unit == "rem") {
    style.size *= amount;
  } else if (unit == "%") {
    style.size *= amount / 100;
  }
  style.size = std::clamp<CGFloat>(style.size, 1, 200);
}

void applyFontWeight(HTMLTextStyle& style, std::string_view value) {
  if (value == "bold" || value == "bolder") {
    style.weight = 700;
  } else if (value == "normal") {
    style.weight = 400;
  } else if (value == "lighter") {
    style.weight = 300;
  } else if (const auto parsed = number(value); parsed && parsed->second.empty()) {
    style.weight = std::clamp(static_cast<int>(parsed->first), 100, 900);
  }
}

// "Roboto-Bold" and the like name a weight and slant after the family; the family itself is the app's.
void applyFontFamily(HTMLTextStyle& style, std::string_view value) {
  std::string family = asciiLowercase(trimmed(value.substr(0, value.find(','))));
  std::erase_if(family, [](char c) { return c == '"' || c == '\''; });
  const auto dash = family.find('-');
  if (dash == std::string::npos) return;
  std::string face = family.substr(dash + 1);
  if (face.ends_with("italic")) {
    style.italic = true;
    face.resize(face.size() - 6);
  }
  static const std::map<std::string, int, std::less<>> weights = {
      {"thin", 100}, {"light", 300}, {"regular", 400}, {"", 400}, {"medium", 500}, {"bold", 700}, {"black", 900}};
  if (auto weight = weights.find(face); weight != weights.end()) style.weight = weight->second;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

UIFont HTMLTextStyle::font() const {
  std::string face = weight <= 150   ? "Thin"
                     : weight <= 350 ? "Light"
                     : weight <= 450 ? "Regular"
                     : weight <= 550 ? "Medium"
                     : weight <= 750 ? "Bold"
                                     : "Black";
  if (italic) face = face == "Regular" ? "Italic" : face + "Italic";
  return UIFont::named(family + "-" + face, size).value_or(UIFont::systemFont(size));
}

std::optional<UIColor> parseCSSColor(std::string_view value) {
  const std::string text = asciiLowercase(trimmed(value));
  if (text.starts_with("#") && (text.size() == 4 || text.size() == 7)) {
    std::uint32_t rgb = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
      const int digit = hexDigit(text[i]);
      if (digit < 0) return std::nullopt;
      rgb = text.size() == 4 ? (rgb << 8) | static_cast<std::uint32_t>(digit * 17) : (rgb << 4) | static_cast<std::uint32_t>(digit);
    }
    return UIColor::fromRGB(rgb);
  }
  if (text.starts_with("rgb(") && text.ends_with(")")) {
    std::string_view inside = std::string_view(text).substr(4, text.size() - 5);
    std::uint32_t rgb = 0;
    for (int channel = 0; channel < 3; ++channel) {
      const auto comma = inside.find(',');
      if ((channel < 2) == (comma == std::string_view::npos)) return std::nullopt;
      const std::string_view part = trimmed(inside.substr(0, comma));
      unsigned value = 0;
      const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
      if (error != std::errc() || end != part.data() + part.size() || value > 255) return std::nullopt;
      rgb = (rgb << 8) | value;
      if (comma != std::string_view::npos) inside.remove_prefix(comma + 1);
    }
    return UIColor::fromRGB(rgb);
  }
  static const std::map<std::string, std::uint32_t, std::less<>> names = {
      {"black", 0x000000}, {"white", 0xFFFFFF}, {"red", 0xFF0000}, {"green", 0x008000}, {"blue", 0x0000FF},
      {"gray", 0x808080},  {"grey", 0x808080},  {"navy", 0x000080}, {"orange", 0xFFA500}, {"purple", 0x800080}};
  if (auto found = names.find(text); found != names.end()) return UIColor::fromRGB(found->second);
  return std::nullopt;
}

void applyInlineStyle(HTMLTextStyle& style, std::string_view declarations) {
  while (!declarations.empty()) {
    const auto end = std::min(declarations.find(';'), declarations.size());
    const std::string_view declaration = declarations.substr(0, end);
    declarations.remove_prefix(std::min(end + 1, declarations.size()));
    const auto colon = declaration.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string property = asciiLowercase(trimmed(declaration.substr(0, colon)));
    const std::string value = asciiLowercase(trimmed(declaration.substr(colon + 1)));
    if (property == "font-size") {
      applyFontSize(style, value);
    } else if (property == "font-weight") {
      applyFontWeight(style, value);
    } else if (property == "font-family") {
      applyFontFamily(style, value);
    } else if (property == "font-style") {
      style.italic = value == "italic" || value == "oblique";
    } else if (property == "color") {
      if (auto color = parseCSSColor(value)) style.color = *color;
    } else if (property == "text-decoration" || property == "text-decoration-line") {
      style.underlined = value.find("underline") != std::string::npos;
    } else if (property == "text-align") {
      if (value == "center") style.alignment = NSTextAlignment::center;
      if (value == "right") style.alignment = NSTextAlignment::right;
      if (value == "left") style.alignment = NSTextAlignment::left;
      if (value == "justify") style.alignment = NSTextAlignment::justified;
    }
  }
}

std::string asciiLowercase(std::string_view text) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return result;
}

}  // namespace platform
