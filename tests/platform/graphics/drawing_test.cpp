/*
 * Draws shapes, gradients, shadows and text into image contexts and reads single pixels back to
 * see where the ink landed. A drawing test hands a lambda to drawImage and then probes the
 * returned image with pixelAt, whose coordinates are pixels from the top left, so a point is
 * multiplied by the image's scale first. Calls that take no context, such as setFill or a bezier
 * path's stroke, draw into the current one, so a test that uses them pushes its context before and
 * pops it after. The path tests at the end draw nothing and look at elements, end points and
 * bounds.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "platform/graphics/bezier_path.h"
#include "platform/graphics/context.h"
#include "platform/graphics/image_context.h"
#include "tests/support/pixel_probe.h"

namespace platform {
namespace {

using testing_support::drawImage;
using testing_support::kBlack;
using testing_support::kBlue;
using testing_support::kClear;
using testing_support::kRed;
using testing_support::kWhite;
using testing_support::pixelAt;
using testing_support::Rgba;

using std::numbers::pi;

TEST(ImageContextTest, ImageHasTheScaledPixelSizeAndTheScale) {
  auto image = drawImage({10, 5}, 3, [](CGContext& c) { c.fill({0, 0, 10, 5}); });
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->pixelSize(), (CGSize{30, 15}));
  EXPECT_EQ(image->size(), (CGSize{10, 5}));
  EXPECT_EQ(image->scale(), 3);
  EXPECT_EQ(image->imageOrientation(), UIImage::Orientation::up);
  // Rows are packed: 30 pixels of 4 bytes make 120, with no padding at the end.
  EXPECT_EQ(image->cgImage()->bytesPerRow(), 30u * 4);
}

TEST(ImageContextTest, EmptySizeOpensNoContextAndContextsNest) {
  // A zero width opens nothing, so this call has no matching end. The null context after the one
  // end below shows that nothing was left on the stack.
  UIGraphicsBeginImageContextWithOptions({0, 10}, false, 1);
  EXPECT_EQ(UIGraphicsGetCurrentContext(), nullptr);
  EXPECT_EQ(UIGraphicsGetImageFromCurrentImageContext(), nullptr);

  UIGraphicsBeginImageContextWithOptions({4, 4}, true, 1);
  CGContext* outer = UIGraphicsGetCurrentContext();
  ASSERT_NE(outer, nullptr);
  // drawImage opens and closes a context of its own while the outer one is open; closing it has to
  // make the outer one current again.
  auto inner = drawImage({2, 2}, 1, [](CGContext& c) {
    c.setFillColor(UIColor::red());
    c.fill({0, 0, 2, 2});
  });
  EXPECT_EQ(UIGraphicsGetCurrentContext(), outer);
  // The image is taken before the context ends, because it is read from the current context.
  auto opaque = UIGraphicsGetImageFromCurrentImageContext();
  UIGraphicsEndImageContext();
  EXPECT_EQ(UIGraphicsGetCurrentContext(), nullptr);
  EXPECT_EQ(pixelAt(*inner, 1, 1), kRed);
  // An opaque context starts black; a transparent one clear.
  EXPECT_EQ(pixelAt(*opaque, 0, 0), kBlack);
  EXPECT_EQ(pixelAt(*drawImage({1, 1}, 1, [](CGContext&) {}), 0, 0), kClear);
}

TEST(DrawingTest, FilledAndStrokedPathsLandWhereTheirPointsSay) {
  auto image = drawImage({40, 40}, 1, [](CGContext& c) {
    CGPath triangle;
    triangle.moveTo({0, 0});
    triangle.addLineTo({20, 0});
    triangle.addLineTo({0, 20});
    triangle.closeSubpath();
    c.setFillColor(UIColor::red());
    c.addPath(triangle);
    c.fillPath();
    c.setStrokeColor(UIColor::blue());
    c.setLineWidth(4);
    // Starts an empty path, so that the triangle cannot be stroked along with the square.
    c.beginPath();
    c.addPath(CGPath::rect({24, 24, 12, 12}));
    c.strokePath();
  });
  // The hypotenuse is the line x + y = 20: pixel (3, 3) lies well inside it and (16, 16) well
  // outside. The stroke is centred on the square's edge, so 4 points of width cover x 22 to 26 on
  // the left, which leaves the middle at 30 untouched.
  EXPECT_EQ(pixelAt(*image, 3, 3), kRed);
  EXPECT_EQ(pixelAt(*image, 16, 16), kClear);  // beyond the hypotenuse
  EXPECT_EQ(pixelAt(*image, 24, 30), kBlue);   // on the left edge of the square
  EXPECT_EQ(pixelAt(*image, 30, 30), kClear);  // its hollow middle
}

TEST(DrawingTest, ArcsRunClockwiseThroughIncreasingAnglesOnScreen) {
  // A quarter from the top clockwise covers the upper right only.
  for (bool clockwise : {true, false}) {
    SCOPED_TRACE(clockwise);
    auto image = drawImage({40, 40}, 1, [&](CGContext& c) {
      UIGraphicsPushContext(c);
      setStroke(UIColor::red());
      // Angles are measured from the right with y pointing down, so -pi / 2 is the top and 0 the
      // right. Clockwise that is a quarter turn; the other way it is the remaining three quarters,
      // through the left and the bottom.
      auto arc = UIBezierPath::arc({20, 20}, 15, -pi / 2, 0, clockwise);
      arc.lineWidth = 4;
      arc.stroke();
      UIGraphicsPopContext();
    });
    // The ring covers distances 13 to 17 from the centre. An offset of 10 both ways is about 14.1
    // away, so both probes sit on it.
    const Rgba upperRight = pixelAt(*image, 20 + 10, 20 - 10);  // 45 degrees up-right, on the ring
    const Rgba lowerLeft = pixelAt(*image, 20 - 10, 20 + 10);
    EXPECT_EQ(upperRight == kRed, clockwise);
    EXPECT_EQ(lowerLeft == kRed, !clockwise);
    EXPECT_EQ(pixelAt(*image, 20, 20), kClear);
  }
}

TEST(DrawingTest, DashesLeaveGapsAndRoundCapsReachBeyondTheEnd) {
  auto image = drawImage({40, 20}, 1, [](CGContext& c) {
    c.setStrokeColor(UIColor::black());
    c.setLineWidth(4);
    // Four on, four off from x 0: ink at 0 to 4 and 8 to 12, gaps at 4 to 8 and 12 to 16. The
    // probes at 2, 6, 10 and 14 are the middles of these.
    c.setLineDash(0, {4, 4});
    c.beginPath();
    c.addPath([] {
      CGPath p;
      p.moveTo({0, 4});
      p.addLineTo({40, 4});
      return p;
    }());
    c.strokePath();
    // An empty pattern makes the line solid again.
    c.setLineDash(0, {});
    c.setLineCap(CGLineCap::round);
    CGPath dot;
    dot.moveTo({20, 14});
    dot.addLineTo({24, 14});
    // No beginPath here: the test counts on strokePath having used up the dashed line. Were it
    // still in the context, it would now be stroked solid and fill the gaps probed at 6 and 14.
    c.addPath(dot);
    c.strokePath();
  });
  EXPECT_EQ(pixelAt(*image, 2, 4), kBlack);
  EXPECT_EQ(pixelAt(*image, 6, 4), kClear);
  EXPECT_EQ(pixelAt(*image, 10, 4), kBlack);
  EXPECT_EQ(pixelAt(*image, 14, 4), kClear);
  // A cap's radius is half the line width, 2, so the line from 20 to 24 has ink from 18 to 26.
  // Pixel 26 is the first one past the far cap.
  EXPECT_EQ(pixelAt(*image, 19, 14), kBlack);  // inside the round cap before the start
  EXPECT_EQ(pixelAt(*image, 17, 14), kClear);  // beyond its radius
  EXPECT_EQ(pixelAt(*image, 26, 14), kClear);
}

TEST(DrawingTest, ClipTransformAndStateRestore) {
  auto image = drawImage({20, 20}, 2, [](CGContext& c) {
    c.saveGState();
    // The clip is set before the translation, so it stays at x 0 to 10. Set after it, it would
    // cover 5 to 15 and the probe at 12 would turn red.
    c.clip(CGRect{0, 0, 10, 20});
    c.translateBy(5, 0);
    c.setFillColor(UIColor::red());
    c.fill({0, 0, 10, 10});  // covers x 5...15, clipped at 10
    c.restoreGState();
    c.fill({0, 10, 20, 10});  // the fill colour is back to black, no clip, no offset
  });
  // Probes are points doubled for the scale of 2: 7 is inside both fill and clip, 12 is filled but
  // clipped away, 2 lies left of the moved fill, and 18 is reached once the state is restored.
  EXPECT_EQ(pixelAt(*image, 2 * 7, 2 * 5), kRed);
  EXPECT_EQ(pixelAt(*image, 2 * 12, 2 * 5), kClear);
  EXPECT_EQ(pixelAt(*image, 2 * 2, 2 * 5), kClear);
  EXPECT_EQ(pixelAt(*image, 2 * 18, 2 * 15), kBlack);
}

TEST(DrawingTest, GradientRunsBetweenItsColoursAlongItsLine) {
  auto image = drawImage({100, 10}, 1, [](CGContext& c) {
    // No locations are given, and the two colours are expected at the two ends of the line. Pixel
    // centres lie half a point in, hence the small tolerances.
    c.drawLinearGradient({UIColor::red(), UIColor::blue()}, {}, {0, 0}, {100, 0});
  });
  EXPECT_TRUE(pixelAt(*image, 0, 5).near(kRed, 3));
  EXPECT_TRUE(pixelAt(*image, 99, 5).near(kBlue, 3));
  EXPECT_TRUE(pixelAt(*image, 50, 5).near({127, 0, 127, 255}, 4)) << pixelAt(*image, 50, 5);
}

TEST(DrawingTest, ShadowFallsOffsetAndBlurredBesideTheShape) {
  auto image = drawImage({60, 60}, 1, [](CGContext& c) {
    c.setShadow({10, 10}, 4, UIColor::black());
    c.setFillColor(UIColor::white());
    // The square covers 10 to 30 and its shadow 20 to 40, so (20, 20) is in both and has to show
    // the square, which lies over its shadow.
    c.fill({10, 10, 20, 20});
  }, true);
  EXPECT_EQ(pixelAt(*image, 20, 20), kWhite);
  EXPECT_EQ(pixelAt(*image, 35, 35), kBlack);         // shadow under the offset square
  const Rgba edge = pixelAt(*image, 40, 35);          // its blurred edge
  EXPECT_GT(edge.r + edge.a, 0);
  EXPECT_EQ(pixelAt(*image, 55, 5), kBlack);          // opaque background elsewhere
  auto onWhite = drawImage({60, 60}, 1, [](CGContext& c) {
    c.setFillColor(UIColor::white());
    c.fill({0, 0, 60, 60});
    // The shadow is set after the white background is filled, so the background casts none and the
    // square's shadow shows against white.
    c.setShadow({10, 10}, 4, UIColor::black());
    c.setFillColor(UIColor::red());
    c.fill({10, 10, 20, 20});
  });
  EXPECT_EQ(pixelAt(*onWhite, 20, 20), kRed);
  EXPECT_LT(pixelAt(*onWhite, 35, 35).r, 60);
  // The unblurred shadow would end at 40. A pixel at 39 is in the blurred rim and lighter than one
  // at 35, which is deeper inside.
  EXPECT_GT(pixelAt(*onWhite, 39, 35).r, pixelAt(*onWhite, 35, 35).r);  // fading towards the edge
  EXPECT_EQ(pixelAt(*onWhite, 55, 5), kWhite);
}

TEST(DrawingTest, RoundedRectRoundsOnlyTheChosenCorners) {
  const CGRect box{0, 0, 40, 40};
  auto path = UIBezierPath::roundedRect(box, UIRectCornerTopLeft | UIRectCornerBottomRight, {15, 15});
  // Rounding cuts into the box and adds nothing outside it, so the bounds stay the box itself.
  EXPECT_EQ(path.bounds(), box);
  auto image = drawImage({40, 40}, 1, [&](CGContext& c) {
    UIGraphicsPushContext(c);
    setFill(UIColor::red());
    path.fill();
    UIGraphicsPopContext();
  });
  // Pixel (1, 1) has its centre about 19 from the corner circle's centre at (15, 15), beyond the
  // radius of 15. The bottom right corner mirrors it.
  EXPECT_EQ(pixelAt(*image, 1, 1), kClear);    // rounded
  EXPECT_EQ(pixelAt(*image, 38, 38), kClear);  // rounded
  EXPECT_EQ(pixelAt(*image, 38, 1), kRed);     // square
  EXPECT_EQ(pixelAt(*image, 1, 38), kRed);     // square
}

TEST(DrawingTest, TextInkSitsInTheLineBoxAndSpansTheMeasuredWidth) {
  const UIFont font = UIFont::systemFont(40);
  const std::string text = "HHHH";
  const CGFloat width = font.widthOf(text);
  auto image = drawImage({width + 20, 60}, 1, [&](CGContext& c) {
    // The point given is the top left of the line box, not the baseline, which lies an ascender
    // further down.
    c.showText(text, {10, 5}, font, UIColor::black());
  });
  // The minimums start beyond the image and the maximums at zero, so the first inked pixel sets
  // all four.
  std::size_t left = 1000, right = 0, top = 1000, bottom = 0;
  for (std::size_t y = 0; y < 60; ++y) {
    for (std::size_t x = 0; x < static_cast<std::size_t>(width + 20); ++x) {
      // Pixels less than half covered do not count, so soft edges cannot widen the measured box.
      if (pixelAt(*image, x, y).a < 128) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  // Capitals stand on the baseline and reach the cap height; the run spans the advances less
  // the side bearings of the first and last H.
  const CGFloat baseline = 5 + font.ascender();
  // A row index names the row's upper edge; adding one gives the lower edge, where the baseline
  // is.
  EXPECT_NEAR(static_cast<CGFloat>(bottom) + 1, baseline, 1.0);
  EXPECT_NEAR(static_cast<CGFloat>(bottom - top + 1), font.capHeight(), 1.5);
  EXPECT_GE(static_cast<CGFloat>(left), 10);
  EXPECT_LE(static_cast<CGFloat>(right), 10 + width);
  EXPECT_GT(static_cast<CGFloat>(right - left), width * 0.85);
}

// A name that begins with an emoji: the emoji comes from the colour emoji face, drawn in its own
// colours where the name's letters are black, and the letters follow it where its advance ends.
// Characters that only join or vary an emoji draw nothing and take no room.
TEST(DrawingTest, AnEmojiIsDrawnInColourBesideTheLettersItLeads) {
  const UIFont font = UIFont::systemFont(40);
  const std::string smile = "\U0001F600";
  const std::string text = smile + "Ana";
  const CGFloat width = font.widthOf(text);
  // The variation selector and the zero width joiner must add nothing to the width.
  EXPECT_NEAR(font.widthOf(smile + "\uFE0F\u200D"), font.widthOf(smile), 1e-9);
  EXPECT_NEAR(width, font.widthOf(smile) + font.widthOf("Ana"), 0.5);
  auto image = drawImage({width + 20, 60}, 1, [&](CGContext& c) { c.showText(text, {10, 5}, font, UIColor::black()); });
  int coloured = 0;
  for (std::size_t y = 0; y < 60; ++y) {
    for (std::size_t x = 10; x < static_cast<std::size_t>(10 + font.widthOf(smile)); ++x) {
      const Rgba p = pixelAt(*image, x, y);
      if (p.a < 200) continue;
      // The smile's yellow: red and green well above blue.
      if (p.r > 180 && p.g > 120 && p.b < 100) ++coloured;
    }
  }
  EXPECT_GT(coloured, 200) << "the emoji in its colours, not a box in the text's";
  int letters = 0;
  for (std::size_t y = 0; y < 60; ++y) {
    // Starts two points past the emoji's advance, so that its own edge is not counted as letters.
    for (std::size_t x = static_cast<std::size_t>(12 + font.widthOf(smile)); x < static_cast<std::size_t>(width + 10);
         ++x) {
      letters += pixelAt(*image, x, y).a >= 128 ? 1 : 0;
    }
  }
  EXPECT_GT(letters, 100) << "the letters after it";
}

TEST(PathTest, ArcEndsWhereItsAnglesSayAndFullTurnsCloseTheCircle) {
  CGPath arc;
  arc.addArc({10, 10}, 5, 0, pi / 2, true);
  EXPECT_NEAR(arc.elements().front().points[0].x, 15, 1e-9);
  EXPECT_NEAR(arc.currentPoint().x, 10, 1e-9);
  EXPECT_NEAR(arc.currentPoint().y, 15, 1e-9);
  EXPECT_EQ(arc.elements().size(), 2u);  // move and one quarter

  CGPath ring;
  // The angles differ by a whole turn and so point the same way, yet the arc must not collapse to
  // nothing: one move and four quarters make five elements.
  ring.addArc({0, 0}, 10, -pi / 2, 3 * pi / 2, true);
  EXPECT_EQ(ring.elements().size(), 5u);
  EXPECT_NEAR(ring.currentPoint().y, -10, 1e-9);
  const CGRect box = ring.boundingBox();
  EXPECT_NEAR(box.minX(), -10, 0.1);
  EXPECT_NEAR(box.maxY(), 10, 0.1);

  // Counter-clockwise from 0 to a quarter goes the long way round.
  CGPath longWay;
  longWay.addArc({0, 0}, 1, 0, pi / 2, false);
  // Three quarters of a turn: one move and three curves.
  EXPECT_EQ(longWay.elements().size(), 4u);
}

TEST(PathTest, AppendingAfterAnOpenSubpathJoinsWithALine) {
  UIBezierPath path;
  path.move({0, 0});
  path.addLine({10, 0});
  path.addArc({20, 0}, 5, pi, 0, true);
  // Elements 0 and 1 are the move and the line to (10, 0). The arc starts at (15, 0), so element 2
  // must be a line leading there.
  EXPECT_EQ(path.cgPath().elements()[2].type, CGPath::ElementType::lineTo);
  UIBezierPath other = UIBezierPath::rect({0, 0, 1, 1});
  path.append(other);
  path.addQuadCurve({40, 0}, {30, -10});
  path.close();
  // The top is the quad curve's control point at y -10, though the curve itself rises only to -5:
  // the bounds enclose control points. The appended rect reaches down to y 1, which makes the
  // height 11.
  EXPECT_EQ(path.bounds(), (CGRect{0, -10, 40, 11}));
}

}  // namespace
}  // namespace platform
