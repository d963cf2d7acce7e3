/*
 * Declares a controller that serves as its own table's data source and delegate. The row data is
 * fixed at construction; folding changes only hiddenSections, and the row count is worked out from
 * both.
 */
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/controls/control.h"
#include "platform/ui/tables/table_view.h"
#include "platform/ui/view_controller.h"

namespace app {

// A table whose sections fold away and open again when their header is tapped.
class ExpandableTableViewController : public platform::UIViewController,
                                      public platform::UITableViewDataSource,
                                      public platform::UITableViewDelegate {
 public:
  // Holds section indexes; a section listed here counts 0 rows. The set is empty at first, so the
  // sections start open.
  std::set<int> hiddenSections;
  // This is the count-and-value constructor: five sections, each with the rows 1 to 5.
  const std::vector<std::vector<std::string>> tableViewData{
      5, std::vector<std::string>{"1", "2", "3", "4", "5"}};
  std::weak_ptr<platform::UITableView> tableView;

  void loadView() override;
  void viewDidLoad() override;
  // Folds or opens the section named by the sender's tag.
  void hideSection(platform::UIControl& sender);

  int numberOfSections(platform::UITableView& table) override;
  int numberOfRowsInSection(platform::UITableView& table, int section) override;
  std::shared_ptr<platform::UITableViewCell> cellForRowAt(platform::UITableView& table,
                                                          platform::IndexPath indexPath) override;
  std::shared_ptr<platform::UIView> viewForHeaderInSection(platform::UITableView& table, int section) override;

 private:
  // Guards the indexing into tableViewData: with five sections, 0 to 4 pass and -1 or 5 fail.
  bool holds(int section) const { return section >= 0 && section < static_cast<int>(tableViewData.size()); }
};

}  // namespace app
