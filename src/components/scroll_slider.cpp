/*
 * Keeps a slider's range and value in step with a table's scrolling. Setup turns and sizes the
 * slider, and each sync recomputes the range before placing the value; both use one rule for the
 * maximum, so they agree on when the slider is hidden.
 */
#include "src/components/scroll_slider.h"

#include <numbers>

namespace app {

namespace {

constexpr platform::CGFloat contentAllowance = 800;

// Whether the table is tall enough to scroll against; sets the maximum either way. The strip
// shows only while there is something to scroll.
bool setMaximum(platform::UISlider& slider, platform::UITableView& table) {
  const auto contentHeight = table.contentSize().height;
  const bool tall = contentHeight > contentAllowance;
  // A content height of 1000 gives a maximum of 200; at 800 or less it is 1, which keeps the range
  // above the minimum of 0.
  slider.setMaximumValue(tall ? static_cast<float>(contentHeight - contentAllowance) : 1.0f);
  slider.setHidden(!tall);
  return tall;
}

}  // namespace

std::shared_ptr<platform::UIView> makeScrollStrip(platform::CGRect frame, std::shared_ptr<platform::UISlider>& slider) {
  auto strip = std::make_shared<platform::UIView>(frame);
  slider = std::make_shared<platform::UISlider>(platform::CGRect{0, 0, frame.width(), frame.height()});
  strip->addSubview(slider);
  return strip;
}

void setupScrollSlider(platform::UISlider& slider, const platform::UIView& strip, platform::UITableView& table) {
  slider.setTransform(platform::CGAffineTransform::rotation(std::numbers::pi / 2));
  slider.setThumbImage(nullptr, platform::UIControlStateNormal);
  slider.setFrame(platform::CGRect{0, 0, strip.frame().width(), table.frame().height()});
  slider.setMinimumValue(0);
  if (!setMaximum(slider, table)) slider.setValue(0.9f);
}

void syncScrollSlider(platform::UISlider& slider, platform::UITableView& table, double offset) {
  // The range goes first because a slider clamps its value to the current maximum, and the content
  // height may have changed since the last call.
  setMaximum(slider, table);
  slider.setValue(static_cast<float>(offset));
}

}  // namespace app
