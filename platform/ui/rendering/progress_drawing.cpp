#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/ui/controls/activity_indicator_view.h"
#include "platform/ui/controls/progress_view.h"
#include "platform/ui/rendering/shape_drawing.h"
#include "platform/ui/rendering/view_content.h"

namespace platform {

namespace {
constexpr int kSpokes = 8;
}  // namespace

void drawActivityIndicator(const UIActivityIndicatorView& indicator, CGContext& context, const CGRect& bounds) {
  const CGFloat radius = std::min(bounds.size.width, bounds.size.height) / 2;
  const UIColor color = indicator.color.value_or(UIColor::systemGray());
  context.saveGState();
  context.setLineCap(CGLineCap::round);
  // Spokes fading round the circle, as the spinner looks at any moment of its turn.
  for (int i = 0; i < kSpokes; ++i) {
    const CGFloat angle = 2 * std::numbers::pi * i / kSpokes;
    const CGFloat dx = std::sin(angle), dy = -std::cos(angle);
    strokeLine(context, {bounds.midX() + dx * radius * 0.45, bounds.midY() + dy * radius * 0.45},
               {bounds.midX() + dx * radius * 0.85, bounds.midY() + dy * radius * 0.85},
               color.withAlphaComponent(color.alphaComponent() * (1.0 - 0.1 * i)), radius * 0.18);
  }
  context.restoreGState();
}

void drawProgressView(const UIProgressView& progress, CGContext& context, const CGRect& bounds) {
  const CGFloat radius = progress.progressViewStyle == UIProgressView::Style::bar ? 0 : bounds.size.height / 2;
  fillRoundedRect(context, bounds, radius, progress.trackTintColor.value_or(UIColor::systemGray5()));
  const CGFloat filled = bounds.size.width * std::clamp(progress.progress(), 0.0f, 1.0f);
  if (filled <= 0) return;
  fillRoundedRect(context, {bounds.minX(), bounds.minY(), filled, bounds.size.height}, radius,
                  progress.progressTintColor.value_or(progress.tintColor()));
}

}  // namespace platform
