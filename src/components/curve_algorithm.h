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
};

}  // namespace app
