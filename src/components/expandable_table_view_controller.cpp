/*
 * Shows a table whose sections fold by row count alone: a hidden section reports no rows while its
 * data stays put. The header button carries its section number as a tag, and a tap sends it to
 * hideSection, which updates hiddenSections and then tells the table which rows came or went. The
 * table must be built in loadView before viewDidLoad connects it.
 */
#include "src/components/expandable_table_view_controller.h"

#include "platform/ui/controls/button.h"
#include "platform/ui/screen.h"

namespace app {

void ExpandableTableViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(platform::UIScreen::main().bounds());
  auto table = std::make_shared<platform::UITableView>(root->bounds());
  table->setAutoresizingMask(platform::UIViewAutoresizingFlexibleWidth |
                             platform::UIViewAutoresizingFlexibleHeight);
  root->addSubview(table);
  // Only a weak pointer is kept; the root view holds the table once it is added.
  tableView = table;
  setView(root);
}

void ExpandableTableViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  auto self = sharedAs<ExpandableTableViewController>();
  if (auto table = tableView.lock()) {
    table->setDelegate(self);
    table->setDataSource(self);
  }
}

int ExpandableTableViewController::numberOfSections(platform::UITableView&) {
  return static_cast<int>(tableViewData.size());
}

int ExpandableTableViewController::numberOfRowsInSection(platform::UITableView&, int section) {
  // An unknown section gets 0, as a folded one does, which also keeps the index below in range.
  if (!holds(section) || hiddenSections.contains(section)) return 0;
  return static_cast<int>(tableViewData[static_cast<std::size_t>(section)].size());
}

std::shared_ptr<platform::UITableViewCell> ExpandableTableViewController::cellForRowAt(platform::UITableView&,
                                                                                       platform::IndexPath indexPath) {
  auto cell = std::make_shared<platform::UITableViewCell>();
  // There is no range check here: the section and row must come from the counts reported above.
  const auto& rows = tableViewData[static_cast<std::size_t>(indexPath.section)];
  cell->textLabel()->setText(rows[static_cast<std::size_t>(indexPath.row)]);
  return cell;
}

std::shared_ptr<platform::UIView> ExpandableTableViewController::viewForHeaderInSection(platform::UITableView&,
                                                                                        int section) {
  auto button = std::make_shared<platform::UIButton>();
  button->setTitle(std::to_string(section), platform::UIControlStateNormal);
  button->setBackgroundColor(platform::UIColor::systemBlue());
  button->setTag(section);
  // The button's action holds the controller weakly, so a header does not keep its controller
  // alive.
  std::weak_ptr<ExpandableTableViewController> weak = sharedAs<ExpandableTableViewController>();
  button->addTarget(this, [weak](platform::UIControl& sender) {
    if (auto self = weak.lock()) self->hideSection(sender);
  }, platform::UIControlEventTouchUpInside);
  return button;
}

void ExpandableTableViewController::hideSection(platform::UIControl& sender) {
  const int section = sender.tag();
  if (!holds(section)) return;
  std::vector<platform::IndexPath> paths;
  const int count = static_cast<int>(tableViewData[static_cast<std::size_t>(section)].size());
  for (int row = 0; row < count; ++row) paths.push_back({section, row});
  // The set changes first so the table's row count already matches when it asks.
  auto table = tableView.lock();
  // erase returns 1 when the section was folded, so one call both tests and opens it; for section
  // 2 the paths run from (2, 0) to (2, 4).
  if (hiddenSections.erase(section) > 0) {
    if (table) table->insertRows(paths);
  } else {
    hiddenSections.insert(section);
    if (table) table->deleteRows(paths);
  }
}

}  // namespace app
