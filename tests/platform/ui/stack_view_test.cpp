#include "platform/ui/stack_view.h"

#include <gtest/gtest.h>

#include "platform/foundation/run_loop.h"
#include "platform/ui/label.h"
#include "tests/support/ui_test.h"

namespace platform {
namespace {

// A view with content of a fixed size.
class Sized : public UIView {
 public:
  explicit Sized(CGSize size) : size_(size) {}
  CGSize intrinsicContentSize() const override { return size_; }

 private:
  CGSize size_;
};

class UIStackViewTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    stack = std::make_shared<UIStackView>(CGRect{0, 0, 300, 40});
    stack->setSpacing(10);
    for (const auto& view : {a, hidden, c}) stack->addArrangedSubview(view);
    hidden->setHidden(true);
    window->addSubview(stack);
  }
  std::vector<CGRect> frames() {
    stack->layoutIfNeeded();
    return {a->frame(), c->frame()};
  }

  std::shared_ptr<UIStackView> stack;
  std::shared_ptr<UIView> a = std::make_shared<Sized>(CGSize{50, 20});
  std::shared_ptr<UIView> hidden = std::make_shared<Sized>(CGSize{70, 20});
  std::shared_ptr<UIView> c = std::make_shared<Sized>(CGSize{60, 30});
};

TEST_F(UIStackViewTest, DistributionsLeaveNoSpaceForAHiddenView) {
  struct Case {
    const char* name;
    UIStackView::Distribution distribution;
    UIStackView::Alignment alignment;
    std::vector<CGRect> expected;
  };
  using D = UIStackView::Distribution;
  using A = UIStackView::Alignment;
  const std::vector<Case> cases = {
      // The spare 180 points go to the last view.
      {"fill", D::fill, A::fill, {{0, 0, 50, 40}, {60, 0, 240, 40}}},
      {"fill equally", D::fillEqually, A::fill, {{0, 0, 145, 40}, {155, 0, 145, 40}}},
      {"fill proportionally",
       D::fillProportionally,
       A::fill,
       {{0, 0, 290.0 * 50 / 110, 40}, {10 + 290.0 * 50 / 110, 0, 290.0 * 60 / 110, 40}}},
      {"equal spacing, centred", D::equalSpacing, A::center, {{0, 10, 50, 20}, {240, 5, 60, 30}}},
      {"equal centring, top", D::equalCentering, A::top, {{0, 0, 50, 20}, {240, 0, 60, 30}}},
      {"fill, bottom", D::fill, A::bottom, {{0, 20, 50, 20}, {60, 10, 240, 30}}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    stack->setDistribution(test.distribution);
    stack->setAlignment(test.alignment);
    EXPECT_EQ(frames(), test.expected);
  }
}

TEST_F(UIStackViewTest, HidingOrShowingAnArrangedViewLaysTheStackOutAgain) {
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(c->frame(), (CGRect{60, 0, 240, 40}));
  hidden->setHidden(false);
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(hidden->frame(), (CGRect{60, 0, 70, 40}));
  EXPECT_EQ(c->frame(), (CGRect{140, 0, 160, 40}));
  // Too little room: the last views give way first.
  stack->setFrame({0, 0, 150, 40});
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(hidden->frame(), (CGRect{60, 0, 70, 40}));
  EXPECT_EQ(c->frame(), (CGRect{140, 0, 10, 40}));
  EXPECT_EQ(stack->intrinsicContentSize(), (CGSize{200, 30}));
}

TEST_F(UIStackViewTest, AViewWithoutContentSizeStretchesAndAColumnFollowsItsLabels) {
  auto spacer = std::make_shared<UIView>(CGRect{0, 0, 5, 5});
  stack->insertArrangedSubview(spacer, 1);
  EXPECT_EQ(stack->arrangedSubviews(), (std::vector<std::shared_ptr<UIView>>{a, spacer, hidden, c}));
  EXPECT_EQ(frames(), (std::vector<CGRect>{{0, 0, 50, 40}, {240, 0, 60, 40}}));
  EXPECT_EQ(spacer->frame(), (CGRect{60, 0, 170, 40}));

  // Removed from the arrangement it stays a subview; removed from the stack it leaves both.
  stack->removeArrangedSubview(*spacer);
  EXPECT_EQ(spacer->superview(), stack);
  c->removeFromSuperview();
  EXPECT_EQ(stack->arrangedSubviews(), (std::vector<std::shared_ptr<UIView>>{a, hidden}));

  auto column = std::make_shared<UIStackView>(CGRect{0, 0, 200, 300});
  column->setAxis(UIStackView::Axis::vertical);
  column->setAlignment(UIStackView::Alignment::leading);
  column->setSpacing(4);
  auto title = std::make_shared<UILabel>();
  title->setText("Timer");
  auto time = std::make_shared<UILabel>();
  time->setText("00:00");
  column->addArrangedSubview(title);
  column->addArrangedSubview(time);
  window->addSubview(column);
  RunLoop::main().runUntilIdle();
  const CGSize titleSize = title->intrinsicContentSize();
  EXPECT_GT(titleSize.height, 0);
  EXPECT_EQ(title->frame(), (CGRect{{0, 0}, titleSize}));
  EXPECT_EQ(time->frame().origin, (CGPoint{0, titleSize.height + 4}));
  // A longer text widens its label on the next layout.
  time->setText("00:00:00 elapsed");
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(time->frame().width(), time->intrinsicContentSize().width);
}

}  // namespace
}  // namespace platform
