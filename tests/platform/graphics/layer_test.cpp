/*
 * Draws layers into small bitmaps and reads back single pixels, then checks animations by moving a
 * clock and reading what they report. A drawing test builds a layer or a small tree, passes it to
 * render() and compares pixels at chosen points. Several tests then change the same layer and draw
 * it again, so later expectations rest on properties set earlier in the test. The animation tests
 * work on state shared by the process: the installed clock, the main run loop, the noted
 * animations and the current transaction. A test that installs a clock itself therefore puts the
 * machine's clock back before it ends.
 */
#include "platform/graphics/layer.h"

#include <gtest/gtest.h>

#include <functional>
#include <numbers>

#include "platform/foundation/run_loop.h"
#include "platform/graphics/animation.h"
#include "platform/graphics/gradient_layer.h"
#include "platform/graphics/shape_layer.h"
#include "platform/graphics/text_layer.h"
#include "platform/graphics/transaction.h"
#include "tests/support/pixel_probe.h"
#include "tests/support/app_test.h"

namespace platform {
namespace {

using testing_support::kBlack;
using testing_support::kBlue;
using testing_support::kClear;
using testing_support::kRed;
using testing_support::kWhite;
using testing_support::pixelAt;
using testing_support::Rgba;

using std::numbers::pi;

// The context stands for the space around the layer, so the layer's frame origin moves its drawing
// within the image. A layer framed at {10, 10} leaves the first ten rows and columns empty unless
// something reaches outside it.
std::shared_ptr<UIImage> render(CALayer& layer, CGSize size, CGFloat scale = 1) {
  return testing_support::drawImage(size, scale, [&](CGContext& c) { layer.render(c); });
}

TEST(CAShapeLayerTest, StrokeEndDrawsThatShareOfTheRingFromTwelveOClock) {
  // A progress ring: the arc starts at the top and runs clockwise.
  auto ring = std::make_shared<CAShapeLayer>();
  ring->frame = {0, 0, 60, 60};
  CGPath arc;
  // With radius 25 and line width 4 the ring covers distances 23 to 27 from the centre. The probes
  // at x 55, y 55 and x 5 lie about 25 away, in the middle of the band, so soft edges do not
  // affect them.
  arc.addArc({30, 30}, 25, -pi / 2, 3 * pi / 2, true);
  ring->path = arc;
  ring->fillColor = UIColor::clear();
  ring->strokeColor = UIColor::red();
  ring->lineWidth = 4;
  ring->lineCap = CGLineCap::round;
  struct Case {
    CGFloat strokeEnd;
    bool right, bottom, left;
  };
  // A full turn passes the right at 0.25, the bottom at 0.5 and the left at 0.75. So 0.3 reaches
  // only the right and 0.55 adds the bottom. The round cap adds 2 points, about 0.013 of the turn,
  // which is too little to reach the next probe.
  for (const Case c : {Case{0, false, false, false}, Case{0.3, true, false, false},
                       Case{0.55, true, true, false}, Case{1, true, true, true}}) {
    SCOPED_TRACE(c.strokeEnd);
    ring->strokeEnd = c.strokeEnd;
    auto image = render(*ring, {60, 60});
    EXPECT_EQ(pixelAt(*image, 55, 30) == kRed, c.right);
    EXPECT_EQ(pixelAt(*image, 30, 55) == kRed, c.bottom);
    EXPECT_EQ(pixelAt(*image, 5, 30) == kRed, c.left);
    EXPECT_EQ(pixelAt(*image, 30, 30), kClear);
  }
  // From 0.5 to 1 the stroke runs from the bottom up the left side. The bottom is not probed here
  // because the stroke begins exactly there.
  ring->strokeStart = 0.5;
  ring->strokeEnd = 1;
  auto secondHalf = render(*ring, {60, 60});
  EXPECT_NE(pixelAt(*secondHalf, 55, 30), kRed);
  EXPECT_EQ(pixelAt(*secondHalf, 5, 30), kRed);
}

TEST(CAShapeLayerTest, FillsAndDashesInItsOwnFrame) {
  auto grid = std::make_shared<CAShapeLayer>();
  grid->frame = {10, 10, 40, 10};
  CGPath line;
  // Path points are in the layer's own space: y 5 in a frame that starts at 10 lands on y 15 of
  // the image.
  line.moveTo({0, 5});
  line.addLineTo({40, 5});
  grid->path = line;
  grid->fillColor = std::nullopt;
  grid->strokeColor = UIColor::blue();
  grid->lineWidth = 2;
  // Four points on and four off, starting at x 10: ink at 10 to 14, a gap to 18, ink again to 22.
  // The probes at 12, 16 and 20 sit in the middle of these runs.
  grid->lineDashPattern = {4, 4};
  auto image = render(*grid, {60, 30});
  EXPECT_EQ(pixelAt(*image, 12, 15), kBlue);
  EXPECT_EQ(pixelAt(*image, 16, 15), kClear);
  EXPECT_EQ(pixelAt(*image, 20, 15), kBlue);
  // This is where the first dash would fall if the frame's origin were ignored.
  EXPECT_EQ(pixelAt(*image, 2, 5), kClear);

  auto dot = std::make_shared<CAShapeLayer>();
  dot->frame = {0, 0, 20, 20};
  dot->path = CGPath::ellipse({5, 5, 10, 10});
  auto filled = render(*dot, {20, 20});
  EXPECT_EQ(pixelAt(*filled, 10, 10), kBlack);  // black fill by default
  EXPECT_EQ(pixelAt(*filled, 2, 2), kClear);
}

TEST(CAGradientLayerTest, RunsTopToBottomUnlessToldOtherwise) {
  auto gradient = std::make_shared<CAGradientLayer>();
  gradient->frame = {0, 0, 10, 100};
  gradient->colors = {UIColor::red(), UIColor::blue()};
  auto image = render(*gradient, {10, 100});
  // The first row's centre is half a point down a 100-point run, so it is already about 1 in 255
  // away from pure red; hence the small tolerance.
  EXPECT_TRUE(pixelAt(*image, 5, 0).near(kRed, 3));
  EXPECT_TRUE(pixelAt(*image, 5, 99).near(kBlue, 3));
  // Locations are fractions of the way from startPoint to endPoint, and those points are fractions
  // of the frame. Across 100 points the colour stays red up to x 50 and reaches blue at 100. The
  // centre of pixel 75 is 51% of the way between them, giving roughly {125, 0, 130}.
  gradient->locations = {0.5, 1};
  gradient->startPoint = {0, 0.5};
  gradient->endPoint = {1, 0.5};
  gradient->frame = {0, 0, 100, 10};
  auto sideways = render(*gradient, {100, 10});
  EXPECT_EQ(pixelAt(*sideways, 30, 5), kRed);  // solid up to the first location
  EXPECT_TRUE(pixelAt(*sideways, 75, 5).near({127, 0, 127, 255}, 4)) << pixelAt(*sideways, 75, 5);
}

TEST(CALayerTest, BackgroundCornerRadiusBorderAndClipping) {
  auto card = std::make_shared<CALayer>();
  card->frame = {10, 10, 40, 40};
  card->backgroundColor = UIColor::white();
  card->cornerRadius = 10;
  card->borderWidth = 2;
  card->borderColor = UIColor::blue();
  card->masksToBounds = true;
  auto overflow = std::make_shared<CALayer>();
  // In the card's space, so it covers 30 to 70 in the image while the card ends at 50. The probe
  // at 55 would be red without the clipping.
  overflow->frame = {20, 20, 40, 40};  // reaches beyond the card
  overflow->backgroundColor = UIColor::red();
  card->addSublayer(overflow);
  auto image = render(*card, {60, 60});
  EXPECT_EQ(pixelAt(*image, 11, 11), kClear);   // the rounded corner
  EXPECT_EQ(pixelAt(*image, 30, 10), kBlue);    // the border along the top, inside the frame
  EXPECT_EQ(pixelAt(*image, 20, 20), kWhite);
  EXPECT_EQ(pixelAt(*image, 35, 35), kRed);     // the sublayer, in the card's space
  EXPECT_EQ(pixelAt(*image, 55, 55), kClear);   // cut off by the mask to bounds
  // The border takes the last two columns, 48 and 49, which the sublayer covers too, so blue here
  // shows that the border is drawn after the sublayers.
  EXPECT_EQ(pixelAt(*image, 49, 35), kBlue);    // the border lies over the sublayer

  // With clipping off, the part beyond the card shows. The image grows to 80 points because the
  // probe at 65 would lie outside one of 60.
  card->masksToBounds = false;
  EXPECT_EQ(pixelAt(*render(*card, {80, 80}), 65, 65), kRed);
  // Both the card and its sublayer cover the point at 30, so a clear pixel shows that hiding a
  // layer hides its sublayers as well.
  card->isHidden = true;
  EXPECT_EQ(pixelAt(*render(*card, {60, 60}), 30, 30), kClear);
}

TEST(CALayerTest, OpacityMaskAndContents) {
  auto layer = std::make_shared<CALayer>();
  layer->frame = {0, 0, 20, 20};
  layer->backgroundColor = UIColor::red();
  layer->opacity = 0.5;
  auto half = render(*layer, {20, 20});
  // Pixels read back with colour not multiplied by alpha: red stays 255 and only the alpha halves.
  EXPECT_TRUE(pixelAt(*half, 10, 10).near({255, 0, 0, 128}, 2)) << pixelAt(*half, 10, 10);

  layer->opacity = 1;
  auto circle = std::make_shared<CAShapeLayer>();
  circle->frame = {0, 0, 20, 20};
  circle->path = CGPath::ellipse({0, 0, 20, 20});
  circle->fillColor = UIColor::white();
  layer->mask = circle;
  auto masked = render(*layer, {20, 20});
  EXPECT_EQ(pixelAt(*masked, 10, 10), kRed);
  // The centre of this pixel is about 12 points from the circle's centre, outside its radius of
  // 10.
  EXPECT_EQ(pixelAt(*masked, 1, 1), kClear);

  // The mask has to go first, or it would still cut the corner where the background is probed
  // below.
  layer->mask = nullptr;
  Data blue(4 * 4 * 4);
  // Sets the third and fourth byte of each four-byte pixel, which reads back as opaque blue.
  for (std::size_t i = 0; i < blue.size(); i += 4) blue[i + 2] = blue[i + 3] = 255;
  layer->contents = CGImage::create(4, 4, blue, 16);
  // Centred and not stretched, the 4 by 4 image covers 8 to 12 on both axes, so 10 falls on it and
  // 3 on the background.
  layer->contentsGravity = CALayerContentsGravity::center;
  auto centred = render(*layer, {20, 20});
  EXPECT_EQ(pixelAt(*centred, 10, 10), kBlue);
  EXPECT_EQ(pixelAt(*centred, 3, 3), kRed);  // background around the small image
}

// An opaque filled mask is drawn as a clip; every other mask composites. Both must show the
// layer exactly where the mask has alpha, in the mask's own frame.
TEST(CALayerTest, MaskShowsTheLayerWhereItHasAlpha) {
  struct Case {
    const char* name;
    std::function<void(CAShapeLayer&)> shape;
    float layerOpacity;
    Rgba inside;
    Rgba justLeftOfTheMask;
  };
  const Case cases[] = {
      {"opaque fill", [](CAShapeLayer&) {}, 1, kRed, kClear},
      {"translucent fill", [](CAShapeLayer& m) { m.fillColor = UIColor::white().withAlphaComponent(0.5); }, 1,
       {255, 0, 0, 128}, kClear},
      {"translucent mask", [](CAShapeLayer& m) { m.opacity = 0.5; }, 1, {255, 0, 0, 128}, kClear},
      {"stroked outline",
       [](CAShapeLayer& m) {
         m.strokeColor = UIColor::white();
         m.lineWidth = 8;
       },
       1, kRed, kRed},
      {"translucent layer", [](CAShapeLayer&) {}, 0.5, {255, 0, 0, 128}, kClear},
  };
  for (const Case& c : cases) {
    auto layer = std::make_shared<CALayer>();
    layer->frame = {0, 0, 40, 20};
    layer->opacity = c.layerOpacity;
    layer->backgroundColor = UIColor::red();
    // Covers the lower half in the same red, so row 5 has one coat and row 15 has two. Opacity and
    // mask must act on the layer and its sublayers as one picture: at 0.5 both rows give alpha
    // 128, while fading each coat by itself would give about 191 in row 15.
    auto sublayer = std::make_shared<CALayer>();
    sublayer->frame = {0, 10, 40, 10};
    sublayer->backgroundColor = UIColor::red();
    layer->addSublayer(sublayer);
    // The right half, placed by the mask's frame rather than by its path.
    auto mask = std::make_shared<CAShapeLayer>();
    mask->frame = {20, 0, 20, 20};
    mask->path = CGPath::rect({0, 0, 20, 20});
    mask->fillColor = UIColor::white();
    // Runs after the common settings so that a case can override them; an empty function keeps the
    // plain opaque mask.
    c.shape(*mask);
    layer->mask = mask;
    auto image = render(*layer, {40, 20});
    for (const std::size_t y : {5u, 15u}) {
      EXPECT_TRUE(pixelAt(*image, 30, y).near(c.inside, 2)) << c.name << ": " << pixelAt(*image, 30, y);
      EXPECT_TRUE(pixelAt(*image, 18, y).near(c.justLeftOfTheMask, 2)) << c.name << ": " << pixelAt(*image, 18, y);
      EXPECT_EQ(pixelAt(*image, 10, y), kClear) << c.name;
    }
  }
}

TEST(CALayerTest, ShadowFallsBelowAndOutsideTheLayer) {
  auto root = std::make_shared<CALayer>();
  root->frame = {0, 0, 60, 60};
  root->backgroundColor = UIColor::white();
  auto card = std::make_shared<CALayer>();
  card->frame = {10, 10, 30, 30};
  card->backgroundColor = UIColor::white();
  card->shadowOpacity = 1;
  // The card spans 10 to 40 and its shadow 18 to 48 down the image. Row 44 is thus shadow alone,
  // and the blur at the lower edge is still a few points away.
  card->shadowOffset = {0, 8};
  card->shadowRadius = 2;
  root->addSublayer(card);
  auto image = render(*root, {60, 60});
  EXPECT_EQ(pixelAt(*image, 25, 25), kWhite);
  EXPECT_LT(pixelAt(*image, 25, 44).r, 80);   // under the card's bottom edge
  EXPECT_EQ(pixelAt(*image, 25, 5), kWhite);  // nothing above it
  // A shadow path casts its own shape, even from a layer without background.
  card->backgroundColor = std::nullopt;
  // In the card's space: the square at 10 to 20 is moved down by 8, to rows 18 to 28, and is
  // probed at its middle. The point at 35 lay inside the earlier, full-size shadow, so white there
  // shows that the path has replaced the layer's outline.
  card->shadowPath = CGPath::rect({0, 0, 10, 10});
  auto fromPath = render(*root, {60, 60});
  EXPECT_LT(pixelAt(*fromPath, 15, 23).r, 80);
  EXPECT_EQ(pixelAt(*fromPath, 35, 35), kWhite);
}

TEST(CATextLayerTest, DrawsItsStringInsideItsFrameInItsColour) {
  auto text = std::make_shared<CATextLayer>();
  text->frame = {10, 10, 60, 20};
  text->string = "120";
  text->fontSize = 14;
  text->foregroundColor = UIColor::red();
  text->alignmentMode = CATextLayerAlignmentMode::center;
  auto image = render(*text, {80, 40});
  int inside = 0, outside = 0;
  // Starts at the opposite extremes so that the first inked pixel sets both.
  CGFloat left = 80, right = 0;
  for (std::size_t y = 0; y < 40; ++y) {
    for (std::size_t x = 0; x < 80; ++x) {
      const Rgba p = pixelAt(*image, x, y);
      // Skips the faint pixels at glyph edges, which would otherwise widen the measured ink.
      if (p.a < 128) continue;
      EXPECT_EQ(p.g, 0);
      const bool within = x >= 10 && x < 70 && y >= 10 && y < 30;
      (within ? inside : outside)++;
      left = std::min<CGFloat>(left, x);
      right = std::max<CGFloat>(right, x);
    }
  }
  EXPECT_GT(inside, 20);
  EXPECT_EQ(outside, 0);
  // Centred: the ink sits about as far from either side of the frame.
  EXPECT_NEAR(left - 10, 70 - right, 3);
}

TEST(CATextLayerTest, WrappedLayerBreaksBetweenWordsToFitItsWidth) {
  // Ink per line band of a 100-point-wide layer, and ink past its right side.
  struct Ink { int firstLine = 0, secondLine = 0, beyondWidth = 0; };
  auto inkOf = [](bool wrapped) {
    auto text = std::make_shared<CATextLayer>();
    text->frame = {0, 0, 100, 60};
    text->string = "Itchy skin on both arms";
    text->fontSize = 14;
    text->foregroundColor = UIColor::black();
    text->isWrapped = wrapped;
    // Far wider than the layer's 100 points, so text running past its side lands in the image and
    // can be counted.
    auto image = render(*text, {240, 60});
    // Cut to whole pixels, as it splits the rows into two bands: 0 up to line, and line up to
    // twice that.
    const auto line = static_cast<std::size_t>(UIFont::systemFont(14).lineHeight());
    Ink ink;
    for (std::size_t y = 0; y < 60; ++y) {
      for (std::size_t x = 0; x < 240; ++x) {
        if (pixelAt(*image, x, y).a < 128) continue;
        // Counted apart from the bands, so one pixel can add to both a line and this total.
        if (x >= 100) ++ink.beyondWidth;
        if (y < line) ++ink.firstLine;
        if (y >= line && y < 2 * line) ++ink.secondLine;
      }
    }
    return ink;
  };
  const Ink wrapped = inkOf(true);
  EXPECT_GT(wrapped.firstLine, 20);
  EXPECT_GT(wrapped.secondLine, 20);
  EXPECT_EQ(wrapped.beyondWidth, 0);
  // Unwrapped, the one line runs on past the layer's side, as the platform draws it.
  const Ink single = inkOf(false);
  EXPECT_EQ(single.secondLine, 0);
  EXPECT_GT(single.beyondWidth, 20);
}

// Counts the layout passes it is asked for in place of arranging sublayers.
class LayerAt : public CALayer {
 public:
  int layouts = 0;
  void layoutSublayers() override { ++layouts; }
};

// An animation noted on a test's clock, run far ahead of the machine's time, is not still under
// way once the machine's clock is back: the next test's screen settles at once.
TEST(AnimationsUnderWayTest, AnEndReadFromAReplacedClockIsForgotten) {
  auto ahead = std::make_shared<TestClock>(Date::now().addingTimeInterval(60));
  Clock::install(ahead);
  // Ends about 60.3 seconds ahead of the machine's clock, so it would seem to be running for a
  // minute if it outlived the clock it was noted on.
  AnimationsUnderWay::note(0.3);
  EXPECT_TRUE(AnimationsUnderWay::lastEnd());
  Clock::install(nullptr);
  EXPECT_FALSE(AnimationsUnderWay::lastEnd());
  AnimationsUnderWay::note(0.3);
  EXPECT_TRUE(AnimationsUnderWay::lastEnd()) << "noted on the machine's clock";
}

// An animation noted with its layer is under way where the host counts that layer, and over once
// the layer is gone; one noted without a layer counts everywhere.
TEST(AnimationsUnderWayTest, OneOnALayerCountsWhereTheHostTakesItAndEndsWithTheLayer) {
  Clock::install(std::make_shared<TestClock>(Date::now()));
  // Stands for a host that shows no layer at all. lastEnd() puts the layer of a noted animation to
  // this function and leaves the animation out when the answer is false.
  const auto none = [](const CALayer&) { return false; };
  auto layer = std::make_shared<CALayer>();
  // No call to note() is needed: adding an animation to a layer records it along with that layer.
  layer->add(std::make_shared<CABasicAnimation>("opacity"), "fade");
  EXPECT_TRUE(AnimationsUnderWay::lastEnd());
  EXPECT_FALSE(AnimationsUnderWay::lastEnd(none)) << "on a layer the host does not show";
  EXPECT_TRUE(AnimationsUnderWay::lastEnd([&](const CALayer& on) { return &on == layer.get(); }));
  // Drops the only owner here. The record must not keep the layer alive, or its animation would go
  // on counting.
  layer.reset();
  EXPECT_FALSE(AnimationsUnderWay::lastEnd()) << "a layer that is gone animates nothing";
  AnimationsUnderWay::note(0.3);
  EXPECT_TRUE(AnimationsUnderWay::lastEnd(none));
  Clock::install(nullptr);
}

TEST(CALayerTest, LaysOutBeforeDrawingOncePerRequestOrSizeChange) {
  auto layer = std::make_shared<LayerAt>();
  layer->frame = {0, 0, 10, 10};
  render(*layer, {10, 10});
  render(*layer, {10, 10});
  // The first drawing lays the layer out and the second finds nothing changed.
  EXPECT_EQ(layer->layouts, 1);
  // Only the origin moves, which asks for no new layout.
  layer->frame = {5, 5, 10, 10};
  render(*layer, {20, 20});
  EXPECT_EQ(layer->layouts, 1);
  layer->frame = {0, 0, 20, 10};
  render(*layer, {20, 20});
  layer->setNeedsLayout();
  render(*layer, {20, 20});
  // One for the first drawing, one for the width going from 10 to 20, and one for the explicit
  // request.
  EXPECT_EQ(layer->layouts, 3);
}

// Keeps the callbacks in order in one list, so a delegate shared by several animations shows their
// combined history.
class RecordingDelegate : public CAAnimationDelegate {
 public:
  std::vector<std::string> events;
  void animationDidStart(CAAnimation&) override { events.push_back("start"); }
  void animationDidStop(CAAnimation&, bool finished) override {
    events.push_back(finished ? "finished" : "stopped");
  }
};

class LayerAnimationTest : public testing_support::AppTest {};

TEST_F(LayerAnimationTest, AnimationsAreRecordedAndFinishOnTheClock) {
  useTestClock();
  auto layer = std::make_shared<CAShapeLayer>();
  auto delegate = std::make_shared<RecordingDelegate>();
  auto animation = std::make_shared<CABasicAnimation>("strokeEnd");
  animation->fromValue = 0.0;
  animation->toValue = 0.75;
  animation->duration = 2;
  animation->delegate = delegate;
  layer->add(animation, "foregroundAnimation");
  auto recorded = std::dynamic_pointer_cast<CABasicAnimation>(layer->animation("foregroundAnimation"));
  // Stops the test here if the key is unknown or holds another kind of animation, since the lines
  // below dereference the pointer.
  ASSERT_NE(recorded, nullptr);
  EXPECT_EQ(recorded->keyPath, "strokeEnd");
  EXPECT_EQ(std::get<double>(*recorded->toValue), 0.75);
  EXPECT_EQ(layer->animationKeys(), std::vector<std::string>{"foregroundAnimation"});

  RunLoop::main().runFor(1.9);
  EXPECT_EQ(delegate->events, std::vector<std::string>{"start"});
  // Brings the total to 2.1 seconds, just past the duration of 2. The finished animation also
  // leaves the layer, so its key no longer finds it.
  RunLoop::main().runFor(0.2);
  EXPECT_EQ(delegate->events, (std::vector<std::string>{"start", "finished"}));
  EXPECT_EQ(layer->animation("foregroundAnimation"), nullptr);

  // Replaced or removed early, an animation stops unfinished and never finishes later.
  auto first = std::make_shared<CABasicAnimation>("opacity");
  first->delegate = delegate;
  layer->add(first, "opacity");
  // Adding under a key already in use replaces the first animation, which reports "stopped". This
  // one has no delegate, so the list grows only by the first one's start and stop, from two events
  // to four. It runs out within the next second, which leaves no keys.
  layer->add(std::make_shared<CABasicAnimation>("opacity"), "opacity");
  RunLoop::main().runFor(1);
  EXPECT_EQ(delegate->events.back(), "stopped");
  EXPECT_EQ(delegate->events.size(), 4u);
  EXPECT_TRUE(layer->animationKeys().empty());
}

TEST_F(LayerAnimationTest, TransactionCompletesAfterItsAnimations) {
  useTestClock();
  auto layer = std::make_shared<CALayer>();
  bool completed = false;
  CATransaction::begin();
  // Keeps the opacity change below from starting an animation of its own, so the completion waits
  // for the added fade alone. The setting belongs to this transaction and is gone after commit.
  CATransaction::setDisableActions(true);
  EXPECT_TRUE(CATransaction::disableActions());
  // Set before the fade is added, so that the fade counts among the animations it waits for. It
  // refers to a local variable and so has to run before the test returns.
  CATransaction::setCompletionBlock([&] { completed = true; });
  auto fade = std::make_shared<CABasicAnimation>("opacity");
  fade->duration = 1;
  layer->add(fade, "fade");
  layer->opacity = 0;
  CATransaction::commit();
  EXPECT_FALSE(CATransaction::disableActions());
  RunLoop::main().runFor(0.5);
  EXPECT_FALSE(completed);
  // 1.1 seconds in all, past the fade's duration of 1.
  RunLoop::main().runFor(0.6);
  EXPECT_TRUE(completed);

  // With no animation the completion still comes, on a later turn.
  completed = false;
  CATransaction::begin();
  CATransaction::setCompletionBlock([&] { completed = true; });
  CATransaction::commit();
  // commit() must not call the block itself, even with nothing to wait for; it comes once the run
  // loop turns.
  EXPECT_FALSE(completed);
  RunLoop::main().runUntilIdle();
  EXPECT_TRUE(completed);
}

}  // namespace
}  // namespace platform
