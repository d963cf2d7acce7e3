#pragma once

#include <memory>

#include "platform/graphics/context.h"
#include "platform/graphics/geometry.h"

namespace platform {

class UIImage;

// The platform's current-context stack: an image context drawn at a scale, and contexts that a
// view's drawing is handed through. All on the main thread.

// Scale 0 takes the screen's. An empty size opens nothing, so there is no current context.
void UIGraphicsBeginImageContextWithOptions(CGSize size, bool opaque, CGFloat scale);
// None when the current context is not an image context.
std::shared_ptr<UIImage> UIGraphicsGetImageFromCurrentImageContext();
void UIGraphicsEndImageContext();
// The context on top of the stack; null when there is none.
CGContext* UIGraphicsGetCurrentContext();
void UIGraphicsPushContext(CGContext& context);
void UIGraphicsPopContext();

}  // namespace platform
