#pragma once

#include <functional>
#include <memory>

#include "platform/ui/tables/table_view.h"

namespace app {

// Reloads the table, then calls `completion` once.
void reloadDataWithCompletion(platform::UITableView& table, std::function<void()> completion);
// On a later turn of the main queue, so that they see the rows a reload just asked for: shows the
// last row of the last section at the bottom (animated), or the first row of the first section at
// the top. Nothing when that section is missing or empty, or the table is gone.
void scrollToBottom(const std::shared_ptr<platform::UITableView>& table);
void scrollToTop(const std::shared_ptr<platform::UITableView>& table);

}  // namespace app
