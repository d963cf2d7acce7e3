#pragma once

#include <memory>

#include "platform/ui/controls/slider.h"
#include "platform/ui/tables/table_view.h"

namespace app {

// The upright slider beside a task table that mirrors how far the table is scrolled.

// The strip beside the table, holding a new slider.
std::shared_ptr<platform::UIView> makeScrollStrip(platform::CGRect frame, std::shared_ptr<platform::UISlider>& slider);

// Turns it upright over the strip's width and the table's height; a table taller than 800 points
// gives the maximum its extra height, a shorter one the maximum 1 and the value 0.9.
void setupScrollSlider(platform::UISlider& slider, const platform::UIView& strip, platform::UITableView& table);
// The same maximum, and the value the table's vertical offset.
void syncScrollSlider(platform::UISlider& slider, platform::UITableView& table, double offset);

}  // namespace app
