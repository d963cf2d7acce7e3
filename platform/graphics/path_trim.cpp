/*
 * Cuts a path down to a stretch of its length. The path is flattened into polylines, one for each
 * moveTo, and their segments are summed to give the total length. A second walk over the same
 * points, in the same order, emits what lies between the two distances, so both walks measure
 * alike.
 */
#include "platform/graphics/path_trim.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {

namespace {

constexpr int kCurveSegments = 24;

struct Polyline {
  std::vector<CGPoint> points;
};

CGPoint lerp(CGPoint a, CGPoint b, CGFloat t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

CGFloat distance(CGPoint a, CGPoint b) { return std::hypot(b.x - a.x, b.y - a.y); }

std::vector<Polyline> flatten(const CGPath& path) {
  std::vector<Polyline> lines;
  CGPoint current, start;
  auto add = [&](CGPoint p) {
    // An element that draws before any moveTo still needs a polyline, so one is begun at the
    // current point; without it back() would have nothing to return.
    if (lines.empty()) lines.push_back({{current}});
    lines.back().points.push_back(p);
    current = p;
  };
  for (const CGPath::Element& e : path.elements()) {
    switch (e.type) {
      case CGPath::ElementType::moveTo:
        current = start = e.points[0];
        lines.push_back({{current}});
        break;
      case CGPath::ElementType::lineTo:
        add(e.points[0]);
        break;
      case CGPath::ElementType::quadCurveTo: {
        // Copied because add() moves `current` at every step, while the curve must keep its
        // original start.
        const CGPoint p0 = current;
        for (int i = 1; i <= kCurveSegments; ++i) {
          const CGFloat t = static_cast<CGFloat>(i) / kCurveSegments;
          add(lerp(lerp(p0, e.points[0], t), lerp(e.points[0], e.points[1], t), t));
        }
        break;
      }
      case CGPath::ElementType::curveTo: {
        const CGPoint p0 = current;
        for (int i = 1; i <= kCurveSegments; ++i) {
          const CGFloat t = static_cast<CGFloat>(i) / kCurveSegments;
          const CGPoint a = lerp(p0, e.points[0], t), b = lerp(e.points[0], e.points[1], t),
                        c = lerp(e.points[1], e.points[2], t);
          add(lerp(lerp(a, b, t), lerp(b, c, t), t));
        }
        break;
      }
      case CGPath::ElementType::close:
        // The closing edge becomes a real segment, so it counts towards the length and can be
        // trimmed like the others.
        add(start);
        break;
    }
  }
  return lines;
}

}  // namespace

CGPath trimmedPath(const CGPath& path, CGFloat start, CGFloat end) {
  start = std::clamp(start, 0.0, 1.0);
  end = std::clamp(end, 0.0, 1.0);
  CGPath result;
  if (end <= start) return result;
  const auto lines = flatten(path);
  CGFloat total = 0;
  for (const Polyline& line : lines) {
    for (std::size_t i = 1; i < line.points.size(); ++i) total += distance(line.points[i - 1], line.points[i]);
  }
  if (total <= 0) return result;
  const CGFloat from = start * total, to = end * total;
  CGFloat walked = 0;
  for (const Polyline& line : lines) {
    // Reset for each polyline, so that a new moveTo is issued and no line bridges the gap between
    // subpaths.
    bool drawing = false;
    for (std::size_t i = 1; i < line.points.size(); ++i) {
      const CGPoint a = line.points[i - 1], b = line.points[i];
      const CGFloat length = distance(a, b);
      const CGFloat segmentStart = walked, segmentEnd = walked + length;
      walked = segmentEnd;
      // A zero length would be divided by below. `walked` has already advanced, so skipping loses
      // no distance.
      if (segmentEnd < from || segmentStart > to || length == 0) continue;
      // With `from` at 25, a segment covering 20 to 40 starts a quarter of the way along.
      const CGPoint first = lerp(a, b, std::max(0.0, (from - segmentStart) / length));
      const CGPoint last = lerp(a, b, std::min(1.0, (to - segmentStart) / length));
      if (!drawing) {
        result.moveTo(first);
        drawing = true;
      }
      result.addLineTo(last);
    }
  }
  return result;
}

}  // namespace platform
