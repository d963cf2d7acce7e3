#include "src/components/curve_algorithm.h"

#include <algorithm>

namespace app {

using platform::CGPoint;

namespace {

constexpr double kControlShare = 0.3;

CGPoint mirrored(CGPoint through, CGPoint point) { return {2 * through.x - point.x, 2 * through.y - point.y}; }

CGPoint midpoint(CGPoint a, CGPoint b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// Rounding may put a control point a hair past a point it should meet.
constexpr double kCurveHeightTolerance = 1e-9;

bool curveWithinHeights(double y, CGPoint a, CGPoint b) {
  return y >= std::min(a.y, b.y) - kCurveHeightTolerance && y <= std::max(a.y, b.y) + kCurveHeightTolerance;
}

// Moves to the first point and adds one cubic segment per gap; a single point gives a zero-length
// line there, so it still shows as a dot.
platform::UIBezierPath curveThrough(const std::vector<CGPoint>& points, const std::vector<CurvedSegment>& segments) {
  platform::UIBezierPath path;
  if (points.empty()) return path;
  path.move(points.front());
  if (points.size() == 1) {
    path.addLine(points.front());
    return path;
  }
  for (std::size_t i = 0; i < segments.size(); ++i) {
    path.addCurve(points[i + 1], segments[i].controlPoint1, segments[i].controlPoint2);
  }
  return path;
}

}  // namespace

const CurveAlgorithm& CurveAlgorithm::shared() {
  static const CurveAlgorithm instance;
  return instance;
}

std::vector<CurvedSegment> CurveAlgorithm::controlPoints(const std::vector<CGPoint>& points) const {
  std::vector<CurvedSegment> segments;
  if (points.size() < 2) return segments;
  segments.reserve(points.size() - 1);
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const CGPoint d{(points[i + 1].x - points[i].x) * kControlShare,
                    (points[i + 1].y - points[i].y) * kControlShare};
    segments.push_back({{points[i].x + d.x, points[i].y + d.y},
                        {points[i + 1].x - d.x, points[i + 1].y - d.y}});
  }
  // Around each inner point the two control points are averaged with each other's mirror image,
  // from the unadjusted values, so they line up through the point.
  const std::vector<CurvedSegment> initial = segments;
  for (std::size_t j = 0; j + 2 < points.size(); ++j) {
    const CGPoint& through = points[j + 1];
    segments[j].controlPoint2 =
        midpoint(initial[j].controlPoint2, mirrored(through, initial[j + 1].controlPoint1));
    segments[j + 1].controlPoint1 =
        midpoint(initial[j + 1].controlPoint1, mirrored(through, initial[j].controlPoint2));
  }
  return segments;
}

platform::UIBezierPath CurveAlgorithm::curvedPath(const std::vector<CGPoint>& points) const {
  return curveThrough(points, controlPoints(points));
}

std::vector<CurvedSegment> CurveAlgorithm::controlPointsWithoutOvershoot(const std::vector<CGPoint>& points) const {
  std::vector<CurvedSegment> segments = controlPoints(points);
  for (std::size_t j = 0; j + 2 < points.size(); ++j) {
    const CGPoint& through = points[j + 1];
    CGPoint& before = segments[j].controlPoint2;
    CGPoint& after = segments[j + 1].controlPoint1;
    if (!curveWithinHeights(before.y, points[j], through) || !curveWithinHeights(after.y, through, points[j + 2])) {
      before.y = through.y;
      after.y = through.y;
    }
  }
  return segments;
}

platform::UIBezierPath CurveAlgorithm::curvedPathWithoutOvershoot(const std::vector<CGPoint>& points) const {
  return curveThrough(points, controlPointsWithoutOvershoot(points));
}

}  // namespace app
