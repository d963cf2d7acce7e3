/*
 * Checks rectangle arithmetic, the order in which transforms combine, and colour components.
 * Expected values are plain numbers worked out from the inputs; tolerances appear where rotation
 * or inversion brings in rounding.
 */
#include "platform/graphics/geometry.h"

#include <gtest/gtest.h>

#include <numbers>

#include "platform/graphics/affine_transform.h"
#include "platform/graphics/color.h"

namespace platform {
namespace {

TEST(CGRectTest, EdgesAndSetOperations) {
  const CGRect r{10, 20, 100, 50};
  EXPECT_EQ(r.maxX(), 110);
  EXPECT_EQ(r.midY(), 45);
  // A negative size reads standardised.
  EXPECT_EQ((CGRect{110, 70, -100, -50}).standardized(), r);
  EXPECT_TRUE(r.contains(CGPoint{10, 20}));
  EXPECT_FALSE(r.contains(CGPoint{110, 20}));  // the max edge is outside
  // x runs from 60 to 110 and y from 20 to 30, where the two overlap.
  EXPECT_EQ(r.intersection({60, 0, 100, 30}), (CGRect{60, 20, 50, 10}));
  EXPECT_EQ(r.intersection({200, 200, 5, 5}), CGRect::zero());
  EXPECT_FALSE(r.intersects({110, 20, 10, 10}));  // touching edges do not meet
  EXPECT_EQ(r.unionWith({0, 0, 5, 5}), (CGRect{0, 0, 110, 70}));
  // A zero rect adds nothing; taken as a point at the origin, it would stretch the result to (0,
  // 0).
  EXPECT_EQ(r.unionWith(CGRect::zero()), r);
  // Insets come as top, left, bottom, right: x 10 + 10, y 20 + 5, width 100 - 10 - 20, height 50 -
  // 5 - 15.
  EXPECT_EQ(r.inset({5, 10, 15, 20}), (CGRect{20, 25, 70, 30}));
  EXPECT_EQ(r.insetBy(10, 10), (CGRect{20, 30, 80, 30}));
}

TEST(CGAffineTransformTest, ComposesInThePlatformsOrder) {
  const auto t = CGAffineTransform::scale(2, 2).concatenating(CGAffineTransform::translation(10, 0));
  EXPECT_EQ(t.apply(CGPoint{1, 1}), (CGPoint{12, 2}));  // scale first, then translate
  // The step added last acts on the point first: (1, 1) is scaled to (2, 2), then moved to (12,
  // 2).
  EXPECT_EQ(CGAffineTransform::identity().translatedBy(10, 0).scaledBy(2, 2).apply(CGPoint{1, 1}),
            (CGPoint{12, 2}));
  const auto back = t.concatenating(t.inverted()).apply(CGPoint{3, 4});
  EXPECT_NEAR(back.x, 3, 1e-12);
  EXPECT_NEAR(back.y, 4, 1e-12);
  const auto quarter = CGAffineTransform::rotation(std::numbers::pi / 2).apply(CGPoint{1, 0});
  EXPECT_NEAR(quarter.x, 0, 1e-12);
  EXPECT_NEAR(quarter.y, 1, 1e-12);
  const CGRect box = CGAffineTransform::rotation(std::numbers::pi / 2).apply(CGRect{0, 0, 10, 20});
  EXPECT_NEAR(box.width(), 20, 1e-9);
  EXPECT_NEAR(box.height(), 10, 1e-9);
  EXPECT_TRUE(CGAffineTransform::identity().isIdentity());
}

TEST(UIColorTest, HexAndAlpha) {
  const UIColor c = UIColor::fromRGB(0x11566D);
  EXPECT_DOUBLE_EQ(c.redComponent(), 0x11 / 255.0);
  EXPECT_DOUBLE_EQ(c.greenComponent(), 0x56 / 255.0);
  EXPECT_DOUBLE_EQ(c.blueComponent(), 0x6D / 255.0);
  EXPECT_EQ(c.alphaComponent(), 1);
  // Half of 255 is 127.5, which is written rounded up as 80 in hex.
  EXPECT_EQ(c.withAlphaComponent(0.5).description(), "#11566D80");
  EXPECT_EQ(UIColor::systemBlue().description(), "#007AFFFF");
  EXPECT_NE(UIColor::white(), UIColor::clear());
}

}  // namespace
}  // namespace platform
