#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/ui/tables/table_view.h"

namespace app {

// The instruction topics as a table: one section per topic with one row, the unfolded topic's
// description below its title, at most one at a time. The instructions screen keeps the table
// hidden and wires no control to `connected`, so there every topic stays folded.
class InstructionsSetupModel : public platform::UITableViewDataSource, public platform::UITableViewDelegate {
 public:
  // Reads the instructions of the app's resources; a missing resource changes nothing.
  void loadInstructionData();
  // Folds the sender's topic when it is the unfolded one, else unfolds it; then `reloadTbl`.
  void connected(const platform::UIView& sender);

  int numberOfSections(platform::UITableView& table) override;
  int numberOfRowsInSection(platform::UITableView& table, int section) override;
  std::shared_ptr<platform::UITableViewCell> cellForRowAt(platform::UITableView& table,
                                                          platform::IndexPath indexPath) override;
  void didSelectRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;
  platform::CGFloat heightForRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;

  std::function<void(int)> loadDetail = [](int) {};
  std::function<void()> reloadTbl = [] {};
  int selectedSection = -1;
  std::optional<nlohmann::json> photosTaskArr;

 private:
  platform::CGFloat unfoldedHeight(int section) const;
};

}  // namespace app
