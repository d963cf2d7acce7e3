#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/tables/table_view.h"

namespace app {

// The four views of one photograph section, one row each, with a tick on the views already
// photographed; a tap on any other view asks the owner to capture it.
class FullBodyViewModel : public platform::UITableViewDataSource,
                          public platform::UITableViewDelegate,
                          public std::enable_shared_from_this<FullBodyViewModel> {
 public:
  FullBodyViewModel();

  int numberOfRowsInSection(platform::UITableView& table, int section) override;
  std::shared_ptr<platform::UITableViewCell> cellForRowAt(platform::UITableView& table,
                                                          platform::IndexPath indexPath) override;
  void didSelectRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;
  platform::CGFloat heightForRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;

  // Expands the row tagged on the sender, or collapses it when it is the expanded one.
  void selectedCell(platform::UIView& sender);
  // Whether `selectedBodyPart` marks the row as photographed, whatever section is shown.
  bool isRowCaptured(int row) const;

  // Called with the tapped row ("0" to "3") of a view not yet photographed.
  std::function<void(std::optional<std::string>)> reloadScreen = [](std::optional<std::string>) {};
  std::function<void()> reloadTbl = [] {};
  std::vector<std::vector<std::string>> photosTaskArr;
  int selectedCellIndex = -1;
  std::vector<std::string> selectedBodyPart;
  int selectedBodyIndex = 0;
};

}  // namespace app
