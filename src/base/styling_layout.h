#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/graphics/geometry.h"
#include "platform/ui/view.h"

namespace app {

using LayoutMetrics = std::map<std::string, platform::CGFloat>;
using LayoutViews = std::map<std::string, std::shared_ptr<platform::UIView>>;

// Adds the constraints of a visual format to the view.
void addConstraintsWithFormat(platform::UIView& view, const std::string& format, std::uint32_t options,
                              const LayoutMetrics& metrics, const LayoutViews& views);
// The format once with "H:" and once with "V:" before it: "|[content]|" pins on all four edges.
void addConstraintsWithVisualFormats(platform::UIView& view, const std::string& format,
                                     std::uint32_t options, const LayoutMetrics& metrics,
                                     const LayoutViews& views);

// Where the screen's safe area ends at the bottom, in the root view's space: above the tab bar
// where one lies over the screen, above the home indicator otherwise.
platform::CGFloat safeBottom(const platform::UIView& root);
// Moves the view up or down so that its bottom lies `margin` above the safe bottom.
void placeAboveSafeBottom(platform::UIView& view, const platform::UIView& root, platform::CGFloat margin);
// Makes the view end at `bottom`, keeping its top.
void setBottom(platform::UIView& view, platform::CGFloat bottom);

}  // namespace app
