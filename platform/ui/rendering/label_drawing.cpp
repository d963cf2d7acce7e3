#include <algorithm>
#include <string>
#include <vector>

#include "platform/graphics/text_layout.h"
#include "platform/ui/label.h"
#include "platform/ui/rendering/text_drawing.h"
#include "platform/ui/rendering/view_content.h"

namespace platform {

void drawLabel(const UILabel& label, CGContext& context, const CGRect& bounds) {
  const auto& text = label.text();
  if (!text || text->empty()) return;
  UIFont font = label.font();
  UIColor color = label.textColor();
  applyFirstRunLook(label.attributedText(), font, color);
  const int maxLines = label.numberOfLines();
  std::vector<std::string> lines =
      wrapText(*text, font, maxLines == 1 ? 0 : bounds.size.width, maxLines);
  if (maxLines == 0) {
    // As many lines as fit the height.
    const auto fitting = static_cast<std::size_t>(std::max(1.0, bounds.size.height / font.lineHeight()));
    if (lines.size() > fitting) lines.resize(fitting);
  }
  for (std::string& line : lines) line = truncatedToFit(line, font, bounds.size.width);
  drawLines(lines, font, color, label.textAlignment(), bounds, context);
}

}  // namespace platform
