/*
 * Places the sliders that act as scroll indicators and works out the ranges they run over.
 */
#include "src/enrolment/scroll_indicator.h"

#include <numbers>

#include "platform/graphics/affine_transform.h"

namespace app {

namespace {

constexpr platform::CGFloat kVisibleContentHeight = 800;

}  // namespace

void placeScrollIndicator(platform::UISlider& slider, platform::CGFloat width, platform::CGFloat height) {
  slider.setTransform(platform::CGAffineTransform::rotation(std::numbers::pi / 2));
  slider.setThumbImage(nullptr, platform::UIControlStateNormal);
  slider.setFrame(platform::CGRect{0, 0, width, height});
  slider.setMinimumValue(0);
}

float tableScrollRange(platform::CGFloat contentHeight) {
  // Content of 1000 gives 200, content of 700 gives 700, and exactly 800 gives 800 because the
  // comparison is strict.
  return static_cast<float>(contentHeight > kVisibleContentHeight ? contentHeight - kVisibleContentHeight
                                                                  : contentHeight);
}

platform::CGFloat scrollableHeight(const platform::UIScrollView& scrollView) {
  // Negative when the content is shorter than the view: 500 in 560 without an inset gives -60.
  return scrollView.contentSize().height - scrollView.bounds().height() + scrollView.contentInset.bottom;
}

}  // namespace app
