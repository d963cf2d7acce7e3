#pragma once

#include "platform/graphics/color.h"
#include "platform/graphics/context.h"
#include "platform/graphics/geometry.h"
#include "platform/graphics/path.h"

namespace platform {

void fillRoundedRect(CGContext& context, const CGRect& rect, CGFloat radius, const UIColor& color);
void strokeShape(CGContext& context, const CGPath& path, const UIColor& color, CGFloat width);
// The outline lies inside the rectangle.
void strokeRoundedRect(CGContext& context, const CGRect& rect, CGFloat radius, const UIColor& color,
                       CGFloat width);
// A line of `width` between two points.
void strokeLine(CGContext& context, CGPoint from, CGPoint to, const UIColor& color, CGFloat width);

}  // namespace platform
