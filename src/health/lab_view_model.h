#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/view_controller.h"
#include "src/network/records/lab_data_model.h"

namespace app {

// The lab results of the signed-in participant.
class LabViewModel : public std::enable_shared_from_this<LabViewModel> {
 public:
  using Completion =
      std::function<void(const std::optional<std::string>& errorText, const std::optional<std::vector<LabModel>>& list)>;

  // Asks for the signed-in participant's results on behalf of `screen` (its loader, its life): a
  // list replaces `labListData` and is passed on, a failure's text is passed on. Without a
  // participant nothing is sent and the list comes back empty.
  void fetchLabData(const std::shared_ptr<platform::UIViewController>& screen, Completion completion);

  // The test date as shown: "MMM-dd-yyyy" in the phone's time zone and language.
  static std::string dateText(std::int64_t milliseconds);

  // The row's shown date, empty for a row out of range or a result without a date.
  std::string rowDate(int row) const;
  // The result of the row chosen, remembering its shown date in `testDate`.
  const LabModel* choose(int row);

  std::vector<LabModel> labListData;
  std::string testDate;
};

}  // namespace app
