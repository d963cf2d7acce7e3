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

}  // namespace app
