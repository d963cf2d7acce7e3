#pragma once

#include "platform/graphics/context.h"
#include "platform/graphics/geometry.h"

namespace platform {

class UIImageView;
class UILabel;
class UITextField;

// What these views show beyond their layers, drawn in their bounds.
void drawLabel(const UILabel& label, CGContext& context, const CGRect& bounds);
void drawTextField(const UITextField& field, CGContext& context, const CGRect& bounds);
void drawImageView(const UIImageView& view, CGContext& context, const CGRect& bounds);

}  // namespace platform
