#pragma once

#include <vector>

#include "platform/graphics/bezier_path.h"
#include "platform/graphics/geometry.h"
#include "src/components/point_entry.h"

namespace app {

// Smooths a polyline into cubic segments that pass through every point without a corner.
class CurveAlgorithm {
 public:
  static const CurveAlgorithm& shared();

  // One segment per gap between neighbouring points; none for fewer than two points.
  std::vector<CurvedSegment> controlPoints(const std::vector<platform::CGPoint>& points) const;
  // Through the points; a single point gives a zero-length line there, so it still shows as a dot.
  platform::UIBezierPath curvedPath(const std::vector<platform::CGPoint>& points) const;

  // As `controlPoints`, but where a control point beside an inner point would leave the vertical
  // span of its segment, both control points at that point are levelled through it. Each segment
  // then stays between the heights of its two points, so a climb onto a plateau is not drawn
  // above the plateau's value; elsewhere the curve is the same.
  std::vector<CurvedSegment> controlPointsWithoutOvershoot(const std::vector<platform::CGPoint>& points) const;
  platform::UIBezierPath curvedPathWithoutOvershoot(const std::vector<platform::CGPoint>& points) const;
};

}  // namespace app
