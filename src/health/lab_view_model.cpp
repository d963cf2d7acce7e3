#include "src/health/lab_view_model.h"

#include "src/base/date_helpers.h"
#include "src/base/session_store.h"
#include "src/health/stored_participant.h"
#include "src/health/show_lab_table_view_cell.h"
#include "src/network/data_view_model.h"
#include "src/network/router.h"

namespace app {

std::string LabViewModel::dateText(std::int64_t milliseconds) {
  return dateToString(platform::Date(static_cast<double>(milliseconds) / 1000.0), "MMM-dd-yyyy");
}

void LabViewModel::fetchLabData(Completion completion) {
  const auto userId = storedUserId();
  if (!userId) return completion(std::nullopt, std::nullopt);
  // The model lives as long as its screen; a reply after that finds it gone.
  std::weak_ptr<LabViewModel> weak = weak_from_this();
  Router router;
  DataViewModel::fetchLabDataList(
      *userId,
      [weak, completion](std::optional<LabDataModel> model, std::optional<FailureModel> failure,
                         std::optional<std::string> error) {
        auto self = weak.lock();
        if (!self) return;
        if (failure) return completion(failure->error.message, std::nullopt);
        if (error) return completion(error, std::nullopt);
        if (!model) return completion(std::nullopt, std::nullopt);
        self->labListData = std::move(model->data);
        completion(std::nullopt, self->labListData);
      },
      router);
}

int LabViewModel::numberOfRowsInSection(platform::UITableView&, int) { return static_cast<int>(labListData.size()); }

std::shared_ptr<platform::UITableViewCell> LabViewModel::cellForRowAt(platform::UITableView& table,
                                                                      platform::IndexPath indexPath) {
  auto cell = table.dequeueReusableCell<ShowLabTableViewCell>(ShowLabTableViewCell::identifier, indexPath);
  if (!cell) return std::make_shared<platform::UITableViewCell>();
  const auto row = static_cast<std::size_t>(indexPath.row);
  // A reused cell never keeps another result's date.
  const auto* entry = row < labListData.size() ? &labListData[row] : nullptr;
  cell->dateLbl->setText(entry && entry->date ? dateText(*entry->date) : "");
  return cell;
}

void LabViewModel::didSelectRowAt(platform::UITableView&, platform::IndexPath indexPath) {
  const auto row = static_cast<std::size_t>(indexPath.row);
  if (row >= labListData.size()) return;
  const auto& entry = labListData[row];
  testDate = entry.date ? dateText(*entry.date) : "";
  reloadScreen(testDate, entry.fileName);
}

}  // namespace app
