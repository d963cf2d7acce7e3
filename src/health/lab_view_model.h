#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/tables/table_view.h"
#include "src/network/records/lab_data_model.h"

namespace app {

// The lab results of the signed-in participant, and the list's data source and delegate.
class LabViewModel : public platform::UITableViewDataSource,
                     public platform::UITableViewDelegate,
                     public std::enable_shared_from_this<LabViewModel> {
 public:
  using OpenResult = std::function<void(std::optional<std::string> testDate, std::optional<std::string> attachment)>;
  using Completion = std::function<void(std::optional<std::string> error, std::optional<std::vector<LabModel>>)>;

  // The test date as shown: "MMM-dd-yyyy" in the phone's time zone and language.
  static std::string dateText(std::int64_t milliseconds);

  // Fetches the results. Without a stored numeric user id nothing is sent and the completion
  // gets neither an error nor a list.
  void fetchLabData(Completion completion);

  int numberOfRowsInSection(platform::UITableView& table, int section) override;
  std::shared_ptr<platform::UITableViewCell> cellForRowAt(platform::UITableView& table,
                                                          platform::IndexPath indexPath) override;
  void didSelectRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;

  OpenResult reloadScreen = [](std::optional<std::string>, std::optional<std::string>) {};
  std::vector<LabModel> labListData;
  std::string testDate;
};

}  // namespace app
