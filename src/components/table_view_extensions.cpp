/*
 * Reloads a table with a completion callback and scrolls a table to either end. Both scrolls are
 * posted to the main run loop and hold the table weakly, so a table released before their turn is
 * neither kept alive nor touched.
 */
#include "src/components/table_view_extensions.h"

#include "platform/foundation/run_loop.h"

namespace app {

using platform::IndexPath;
using platform::UITableView;

void reloadDataWithCompletion(UITableView& table, std::function<void()> completion) {
  platform::UIView::animate(
      0, [&table] { table.reloadData(); },
      [completion = std::move(completion)](bool) {
        // Calling an empty std::function would throw, so a null completion is skipped.
        if (completion) completion();
      });
}

void scrollToBottom(const std::shared_ptr<UITableView>& table) {
  platform::RunLoop::main().post([weak = std::weak_ptr<UITableView>(table)] {
    auto shown = weak.lock();
    if (!shown || shown->numberOfSections() == 0) return;
    const int section = shown->numberOfSections() - 1;
    const int rows = shown->numberOfRows(section);
    // Without this check an empty last section would give row -1.
    if (rows == 0) return;
    shown->scrollToRow(IndexPath{.section = section, .row = rows - 1}, UITableView::ScrollPosition::bottom, true);
  });
}

void scrollToTop(const std::shared_ptr<UITableView>& table) {
  platform::RunLoop::main().post([weak = std::weak_ptr<UITableView>(table)] {
    auto shown = weak.lock();
    if (!shown || shown->numberOfSections() == 0 || shown->numberOfRows(0) == 0) return;
    shown->scrollToRow(IndexPath{.section = 0, .row = 0}, UITableView::ScrollPosition::top, false);
  });
}

}  // namespace app
