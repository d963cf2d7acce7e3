#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/context.h"
#include "platform/graphics/ellipsis_cut.h"
#include "platform/graphics/font.h"
#include "platform/ui/text/attributed_string.h"
#include "platform/ui/text/attributed_text_layout.h"

namespace platform {

class UILabel;

// Where a line of that width starts in the box.
CGFloat alignedX(NSTextAlignment alignment, const CGRect& box, CGFloat width);
// Lines centred vertically in the box, as labels and fields place their text.
void drawLines(const std::vector<std::string>& lines, const UIFont& font, const UIColor& color,
               NSTextAlignment alignment, const CGRect& box, CGContext& context);
// Text wrapped at the box's width from its top, each line cut to fit; answers the height drawn.
CGFloat drawWrappedText(const std::string& text, const UIFont& font, const UIColor& color,
                        NSTextAlignment alignment, const CGRect& box, CGContext& context);

// The lines a label shows in its bounds: wrapped to its width and its number of lines (or, with no
// limit, to as many as fit its height), each cut to the width; with tail truncation the last line
// shown ends in an ellipsis when text is left over.
AttributedTextLayout labelLayout(const UILabel& label, const CGRect& bounds);

enum class TextPlacement { centred, top };
// Laid-out lines in the box, centred vertically (as labels place their text) or from its top,
// each piece in its own look; answers the height drawn.
CGFloat drawTextLayout(const AttributedTextLayout& layout, const CGRect& box, TextPlacement placement,
                       CGContext& context);

}  // namespace platform
