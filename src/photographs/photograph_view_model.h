#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/tables/table_view.h"
#include "src/network/records/photograph_data_model.h"

namespace app {

// The section list of the photograph task hub: one row per section with a tick once the section
// is complete; a section opens only when every earlier one is complete.
class PhotographViewModel : public platform::UITableViewDataSource, public platform::UITableViewDelegate {
 public:
  PhotographViewModel();

  int numberOfRowsInSection(platform::UITableView& table, int section) override;
  std::shared_ptr<platform::UITableViewCell> cellForRowAt(platform::UITableView& table,
                                                          platform::IndexPath indexPath) override;
  void didSelectRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;
  platform::CGFloat heightForRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;

  // All four views of the section hold a photograph; false without a reply or for another index.
  bool isSectionComplete(std::optional<int> index) const;

  // Called with the row number ("0" to "4") of a section that may open.
  std::function<void(std::optional<std::string>)> reloadScreen = [](std::optional<std::string>) {};
  // Called with the index of a completed section, whose review opens.
  std::function<void(int)> openReview = [](int) {};
  // Called each time the table counts its rows.
  std::function<void()> nextBtnCheck = [] {};
  std::optional<PhotographModel> resp;
  std::vector<std::string> photosTaskArr;
  bool isHealthy = false;
};

}  // namespace app
