#include "src/base/styling_layout.h"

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

}  // namespace app
