/*
 * Fetches the lab results, keeps the latest list and answers the table's questions about its rows.
 * A successful reply replaces the list before the completion runs, so a caller may read rows from
 * inside it.
 */
#include "src/health/lab_view_model.h"

#include "src/base/date_helpers.h"
#include "src/base/session_store.h"
#include "src/components/screen_request.h"
#include "src/network/data_view_model.h"

namespace app {

void LabViewModel::fetchLabData(const std::shared_ptr<platform::UIViewController>& screen, Completion completion) {
  const auto userId = storedUserId();
  if (!userId) {
    labListData.clear();
    // Here the completion runs before fetchLabData returns, with earlier results already cleared.
    return completion(std::nullopt, labListData);
  }
  std::weak_ptr<LabViewModel> weak = weak_from_this();
  requestForScreen<platform::UIViewController, LabDataModel>(
      screen,
      [userId = *userId](const ModelCallback<LabDataModel>& callback) {
        Router router;
        DataViewModel::fetchLabDataList(userId, callback, router);
      },
      [weak, completion](platform::UIViewController&, LabDataModel reply) {
        auto self = weak.lock();
        if (!self) return;
        self->labListData = std::move(reply.data);
        completion(std::nullopt, self->labListData);
      },
      [completion](platform::UIViewController&, const RequestFailure& failure) { completion(failure.text, std::nullopt); },
      {.offlineTitle = std::nullopt});
}

std::string LabViewModel::dateText(std::int64_t milliseconds) {
  // Dividing by 1000.0 keeps the fraction: 1500 milliseconds become 1.5 seconds.
  return dateToString(platform::Date(static_cast<double>(milliseconds) / 1000.0), "MMM-dd-yyyy");
}

std::string LabViewModel::rowDate(int row) const {
  // The negative case is tested first, since the cast would turn it into a huge index.
  if (row < 0 || static_cast<std::size_t>(row) >= labListData.size()) return "";
  const auto& entry = labListData[static_cast<std::size_t>(row)];
  return entry.date ? dateText(*entry.date) : "";
}

const LabModel* LabViewModel::choose(int row) {
  if (row < 0 || static_cast<std::size_t>(row) >= labListData.size()) return nullptr;
  testDate = rowDate(row);
  // The pointer leads into labListData and is valid only until the next fetch replaces the list.
  return &labListData[static_cast<std::size_t>(row)];
}

}  // namespace app
