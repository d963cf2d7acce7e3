#include "src/base/styling_layout.h"

#include <algorithm>

#include "platform/ui/layout_constraint.h"

namespace app {

void addConstraintsWithFormat(platform::UIView& view, const std::string& format, std::uint32_t options,
                              const LayoutMetrics& metrics, const LayoutViews& views) {
  for (const auto& constraint : platform::NSLayoutConstraint::constraints(format, options, metrics, views)) {
    view.addConstraint(constraint);
  }
}

void addConstraintsWithVisualFormats(platform::UIView& view, const std::string& format,
                                     std::uint32_t options, const LayoutMetrics& metrics,
                                     const LayoutViews& views) {
  addConstraintsWithFormat(view, "H:" + format, options, metrics, views);
  addConstraintsWithFormat(view, "V:" + format, options, metrics, views);
}

platform::CGFloat safeBottom(const platform::UIView& root) {
  return root.bounds().maxY() - root.safeAreaInsets().bottom;
}

void placeAboveSafeBottom(platform::UIView& view, const platform::UIView& root, platform::CGFloat margin) {
  platform::CGRect frame = view.frame();
  frame.origin.y = safeBottom(root) - margin - frame.size.height;
  view.setFrame(frame);
}

void setBottom(platform::UIView& view, platform::CGFloat bottom) {
  platform::CGRect frame = view.frame();
  frame.size.height = std::max<platform::CGFloat>(0, bottom - frame.minY());
  view.setFrame(frame);
}

}  // namespace app
