/*
 * Converts between EXIF tags and orientations, and builds the transform that sets stored pixels
 * upright in a rectangle. One table serves both tag directions, and the transform stretches a
 * unit-square mapping, so nothing here leans on the enum's raw values.
 */
#include "platform/graphics/image_orientation.h"

namespace platform {

namespace {

// Where a stored point (u, v) of the unit square shows: x = a·u + c·v + e, y = b·u + d·v + f.
struct UnitMapping {
  CGFloat a, b, c, d, e, f;
};

UnitMapping unitMapping(UIImageOrientation orientation) {
  switch (orientation) {
    case UIImageOrientation::up: return {1, 0, 0, 1, 0, 0};
    case UIImageOrientation::upMirrored: return {-1, 0, 0, 1, 1, 0};
    case UIImageOrientation::down: return {-1, 0, 0, -1, 1, 1};
    case UIImageOrientation::downMirrored: return {1, 0, 0, -1, 0, 1};
    case UIImageOrientation::leftMirrored: return {0, 1, 1, 0, 0, 0};
    // Here x = 1 - v and y = u: the stored top-left corner (0, 0) shows at (1, 0), the top right,
    // which is a quarter turn clockwise.
    case UIImageOrientation::right: return {0, 1, -1, 0, 1, 0};
    case UIImageOrientation::rightMirrored: return {0, -1, -1, 0, 1, 1};
    case UIImageOrientation::left: return {0, -1, 1, 0, 0, 1};
  }
  return {1, 0, 0, 1, 0, 0};
}

// Indexed by tag minus one, so tag 6 finds `right` at index 5. The order must stay that of the
// tags.
constexpr UIImageOrientation kByExifTag[] = {
    UIImageOrientation::up,           UIImageOrientation::upMirrored,
    UIImageOrientation::down,         UIImageOrientation::downMirrored,
    UIImageOrientation::leftMirrored, UIImageOrientation::right,
    UIImageOrientation::rightMirrored, UIImageOrientation::left};

}  // namespace

std::optional<UIImageOrientation> orientationFromExif(int tag) {
  if (tag < 1 || tag > 8) return std::nullopt;
  return kByExifTag[tag - 1];
}

int exifTag(UIImageOrientation orientation) {
  for (int i = 0; i < 8; ++i) {
    if (kByExifTag[i] == orientation) return i + 1;
  }
  return 1;
}

bool swapsWidthAndHeight(UIImageOrientation orientation) {
  switch (orientation) {
    case UIImageOrientation::left:
    case UIImageOrientation::right:
    case UIImageOrientation::leftMirrored:
    case UIImageOrientation::rightMirrored:
      return true;
    default:
      return false;
  }
}

CGAffineTransform orientationTransform(UIImageOrientation orientation, CGFloat pixelWidth,
                                       CGFloat pixelHeight, const CGRect& rect) {
  const UnitMapping m = unitMapping(orientation);
  const CGFloat w = rect.size.width, h = rect.size.height;
  // Pixels are first divided down to the unit square, so neither pixel side may be zero. With
  // `right`, a 400 x 300 bitmap and a 300 x 400 rect at the origin, stored pixel corner (400, 0)
  // lands on (300, 400).
  return {w * m.a / pixelWidth,  h * m.b / pixelWidth,  w * m.c / pixelHeight,
          h * m.d / pixelHeight, rect.origin.x + w * m.e, rect.origin.y + h * m.f};
}

}  // namespace platform
