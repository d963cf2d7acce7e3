#pragma once

#include "platform/graphics/geometry.h"
#include "platform/ui/controls/slider.h"
#include "platform/ui/scroll_view.h"

namespace app {

// The upright sliders that stand in for the scroll indicators of the enrolment screens.

// A quarter turn, the default thumb, the frame (0, 0, width, height) of its strip, minimum 0.
void placeScrollIndicator(platform::UISlider& slider, platform::CGFloat width, platform::CGFloat height);

// A question table's range: the content height beyond 800 points, or the whole height when the
// content is not taller than that.
float tableScrollRange(platform::CGFloat contentHeight);

// How far a scroll view can move its content: content height less bounds height plus the bottom
// content inset.
platform::CGFloat scrollableHeight(const platform::UIScrollView& scrollView);

}  // namespace app
