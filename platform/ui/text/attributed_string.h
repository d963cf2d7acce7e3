#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/color.h"
#include "platform/graphics/font.h"

namespace platform {

enum class NSTextAlignment { left, center, right, justified, natural };
enum class NSUnderlineStyle { none, single, thick, doubleLine };

// The attributes of a run of text; absent ones fall back to the view's own.
struct NSTextAttributes {
  std::optional<UIFont> font;
  std::optional<UIColor> foregroundColor;
  std::optional<UIColor> backgroundColor;
  std::optional<NSUnderlineStyle> underlineStyle;
  std::optional<CGFloat> kern;
  std::optional<NSTextAlignment> alignment;
  std::optional<CGFloat> lineSpacing;
  // Space below the last line of a paragraph, read at the newline that ends it.
  std::optional<CGFloat> paragraphSpacing;
  std::optional<std::string> link;

  bool operator==(const NSTextAttributes&) const = default;
};

// Text with attributes over byte ranges of its UTF-8 string.
class NSAttributedString {
 public:
  struct Run {
    std::size_t location;
    std::size_t length;
    NSTextAttributes attributes;
    bool operator==(const Run&) const = default;
  };

  NSAttributedString() = default;
  explicit NSAttributedString(std::string text, NSTextAttributes attributes = {});

  const std::string& string() const { return text_; }
  std::size_t length() const { return text_.size(); }
  const std::vector<Run>& runs() const { return runs_; }
  // The attributes at a byte offset; empty past the end.
  NSTextAttributes attributesAt(std::size_t location) const;
  // Later runs win over earlier ones where they overlap.
  void addAttributes(const NSTextAttributes& attributes, std::size_t location, std::size_t length);
  void append(const NSAttributedString& other);

  bool operator==(const NSAttributedString&) const = default;

 private:
  std::string text_;
  std::vector<Run> runs_;
};

}  // namespace platform
