/*
 * Draws a ruler's ticks and labels into an image and uses it as the layer's contents. The tick
 * list is built on first use and kept, and a changed frame builds it anew. A redraw goes from
 * display() to renderMarkers(), which walks the ticks in rising value, turns the gaps between
 * values into distances and hands each tick to the drawing method for the ruler's direction. Tick
 * colours can be overridden by value range, while labels keep their style's colour.
 */
#include "src/components/rk_range_layer.h"

#include <algorithm>
#include <map>

#include "platform/graphics/image.h"
#include "platform/graphics/image_context.h"
#include "platform/graphics/transaction.h"
#include "platform/ui/screen.h"

namespace app {

using platform::CGFloat;
using platform::CGSize;

namespace {

struct Label {
  CGSize size;
  bool shown;
};

// A tick at the high end shows its label even when its style hides labels.
Label labelOf(const RKRangeMarker& marker, float high) {
  return {marker.type->font.sizeOf(marker.text), marker.value >= high || marker.type->labelVisible};
}

}  // namespace

void RKRangeLayer::setRange(RKRange<float> range) {
  range_ = range;
  // A zero length asks for no redraw, because renderMarkers divides by the length to get the
  // distance per unit.
  if (range_.length != 0) setNeedsDisplay();
}

void RKRangeLayer::setFrame(const platform::CGRect& newFrame) {
  if (newFrame == frame) return;
  frame = newFrame;
  markers_ = makeMarkers();
  setNeedsDisplay();
}

const std::vector<RKRangeMarker>& RKRangeLayer::markers() {
  if (!markers_) markers_ = makeMarkers();
  return *markers_;
}

std::vector<RKRangeMarker> RKRangeLayer::makeMarkers() const {
  std::vector<RKRangeMarker> result;
  // The negated test refuses a NaN width along with zero and negative ones.
  if (!(frame.size.width > 0) || markerTypes.empty()) return result;
  auto styles = markerTypes;
  // Scales 1 and 5 over 0 to 10 first give eleven fine ticks, then the coarser style replaces
  // those at 0, 5 and 10. Sorting a copy leaves markerTypes in its given order; among equal scales
  // the later one wins.
  std::stable_sort(styles.begin(), styles.end(),
                   [](const auto& a, const auto& b) { return a->scale < b->scale; });
  const float low = range_.low();
  const float high = range_.high();
  // Coarser styles come later and replace the finer tick at the same value.
  std::map<float, RKRangeMarker> byValue;
  for (const auto& style : styles) {
    const float scale = style->scale;
    if (!(low <= high) || !(scale > 0)) continue;
    // A style with more ticks than the longest ruler can set apart is left out rather than
    // built tick by tick.
    const double steps = (static_cast<double>(high) - static_cast<double>(low)) / scale;
    // An infinite or NaN count fails this test too, so the loop below is not entered for an
    // unbounded range.
    if (!(steps < static_cast<double>(maximumMarkersPerStyle))) continue;
    float v = low;
    // The low end gets a tick even when the range has no length. From 0 to 1 with a scale of 0.4
    // the ticks are 0, 0.4 and 0.8, since 1.2 lies past the end.
    do {
      byValue[v] = RKRangeMarker{style, v, RKMarkerVerticalAlignment::top, floatDescription(v),
                                 RKMarkerVerticalAlignment::bottom};
      const float next = v + scale;
      // From 2^24 up a step of 1 no longer changes a float: the ticks end there.
      if (!(next > v)) break;
      v = next;
    } while (v <= high);
  }
  result.reserve(byValue.size());
  for (auto& entry : byValue) result.push_back(std::move(entry.second));
  return result;
}

std::optional<platform::UIColor> RKRangeLayer::overrideColor(float value) const {
  if (!colorOverrides) return std::nullopt;
  for (const auto& [range, color] : *colorOverrides) {
    // Both ends count as inside, so with ranges 0 to 10 and 10 to 20 the value 10 takes the colour
    // of whichever is listed first.
    if (range.contains(value)) return color;
  }
  return std::nullopt;
}

void RKRangeLayer::display() {
  platform::CATransaction::begin();
  // Replacing a layer's contents would otherwise animate, and the ruler would fade between
  // pictures on each redraw.
  platform::CATransaction::setDisableActions(true);
  renderMarkers();
  platform::CATransaction::commit();
}

void RKRangeLayer::renderMarkers() {
  const CGSize size = frame.size;
  platform::UIGraphicsBeginImageContextWithOptions(size, false, platform::UIScreen::main().scale());
  platform::CGContext* context = platform::UIGraphicsGetCurrentContext();
  if (context == nullptr) return;
  const float along = static_cast<float>(direction == RKLayerDirection::horizontal ? size.width : size.height);
  const auto& all = markers();
  float position = static_cast<float>(startOffset);
  for (std::size_t i = 0; i < all.size(); ++i) {
    // A width of 300 over a length of 100 gives 3 points per unit, so ticks at 0 and 5 lie 15
    // apart. The first tick sits at startOffset.
    if (i > 0) position = position + (along / range_.length) * (all[i].value - all[i - 1].value);
    if (direction == RKLayerDirection::horizontal) {
      drawHorizontalMarker(all[i], *context, position);
    } else {
      drawVerticalMarker(all[i], *context, position);
    }
  }
  auto image = platform::UIGraphicsGetImageFromCurrentImageContext();
  platform::UIGraphicsEndImageContext();
  if (image != nullptr) contents = image->cgImage();
}

void RKRangeLayer::drawHorizontalMarker(const RKRangeMarker& marker, platform::CGContext& context,
                                        float position) {
  const CGFloat height = frame.size.height;
  const CGFloat w = marker.type->size.width;
  const CGFloat h = marker.type->size.height;
  const Label label = labelOf(marker, range_.high());
  CGFloat top = 0;
  switch (marker.alignment) {
    case RKMarkerVerticalAlignment::bottom: top = (height - h) / 2; break;
    case RKMarkerVerticalAlignment::center: top = height - h - label.size.height; break;
    case RKMarkerVerticalAlignment::top: top = 0; break;
  }
  context.setFillColor(overrideColor(marker.value).value_or(marker.type->color));
  // The tick is centred on its position: at 30 with a width of 2 it covers 29 to 31.
  context.fill({position - w / 2, top, w, h});
  if (!label.shown) return;
  CGFloat labelTop = 0;
  switch (marker.textAlignment) {
    // A tick 20 high with a label 12 high puts the top of the text at 32.
    case RKMarkerVerticalAlignment::bottom: labelTop = label.size.height + h; break;
    case RKMarkerVerticalAlignment::center: labelTop = label.size.height + h / 2; break;
    case RKMarkerVerticalAlignment::top: labelTop = 0; break;
  }
  context.showText(marker.text, {position - label.size.width / 2, labelTop}, marker.type->font,
                   marker.type->color);
}

void RKRangeLayer::drawVerticalMarker(const RKRangeMarker& marker, platform::CGContext& context,
                                      float position) {
  const CGFloat width = frame.size.width;
  const CGFloat height = frame.size.height;
  const CGFloat w = marker.type->size.width;
  const CGFloat h = marker.type->size.height;
  const Label label = labelOf(marker, range_.high());
  const CGFloat tw = label.size.width;
  CGFloat left = 0;
  switch (marker.alignment) {
    case RKMarkerVerticalAlignment::bottom: left = (width - h - tw) / 2; break;
    case RKMarkerVerticalAlignment::center: left = width - h - tw; break;
    case RKMarkerVerticalAlignment::top: left = 0; break;
  }
  // The style's size is turned: its height runs across the ruler, its width along it.
  context.setFillColor(overrideColor(marker.value).value_or(marker.type->color));
  // The y axis points down, so the position is taken from the height to make values grow upwards:
  // in a height of 200, position 30 with a width of 2 fills 169 to 171.
  context.fill({left, height - position - w / 2, h, w});
  if (!label.shown) return;
  CGFloat labelLeft = 0;
  switch (marker.textAlignment) {
    case RKMarkerVerticalAlignment::bottom: labelLeft = tw + h; break;
    case RKMarkerVerticalAlignment::center: labelLeft = tw + h / 2; break;
    case RKMarkerVerticalAlignment::top: labelLeft = 0; break;
  }
  context.showText(marker.text, {labelLeft, height - position - tw / 2}, marker.type->font,
                   marker.type->color);
}

}  // namespace app
