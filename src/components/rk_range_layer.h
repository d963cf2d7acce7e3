#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "platform/graphics/context.h"
#include "platform/graphics/layer.h"
#include "src/components/rk_range.h"
#include "src/components/rk_range_marker.h"

namespace app {

// The drawing core of the ruler: ticks and labels for a value range, rendered once into a bitmap
// at screen scale that becomes the layer's contents, so scrolling moves a finished image. The
// first tick sits 30 points in.
class RKRangeLayer : public platform::CALayer {
 public:
  static constexpr platform::CGFloat startOffset = 30;
  // One tick a point over the longest ruler layer (7000 points), both ends included; a style
  // denser than that could not be told apart tick from tick.
  static constexpr std::size_t maximumMarkersPerStyle = 7001;

  RKLayerDirection direction = RKLayerDirection::horizontal;
  // Read when markers are made; a change does not rebuild them.
  std::vector<std::shared_ptr<RKRangeMarkerType>> markerTypes;
  std::optional<RKColorOverrides> colorOverrides;

  const RKRange<float>& range() const { return range_; }
  // Marks the layer for redisplay unless the new length is 0.
  void setRange(RKRange<float> range);

  // Changing the frame to a different rectangle rebuilds the markers and redraws.
  void setFrame(const platform::CGRect& newFrame);

  // Built on first read and kept until the frame changes.
  const std::vector<RKRangeMarker>& markers();

  void display() override;

  std::vector<RKRangeMarker> makeMarkers() const;
  std::optional<platform::UIColor> overrideColor(float value) const;

 private:
  void renderMarkers();
  void drawHorizontalMarker(const RKRangeMarker& marker, platform::CGContext& context, float position);
  void drawVerticalMarker(const RKRangeMarker& marker, platform::CGContext& context, float position);

  RKRange<float> range_{0, 0};
  std::optional<std::vector<RKRangeMarker>> markers_;
};

}  // namespace app
