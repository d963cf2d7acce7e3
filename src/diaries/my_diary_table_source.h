#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/image.h"
#include "platform/ui/tables/table_view.h"
#include "src/diaries/diary_row_cells.h"
#include "src/diaries/my_diary_view_model.h"

namespace app {

// Fills the diary hub's table from its view model's shown list and tells the view model's openers
// which row was tapped; a kept recording's buttons report to `keptRecordingOwner`.
class MyDiaryTableSource : public platform::UITableViewDataSource, public platform::UITableViewDelegate {
 public:
  explicit MyDiaryTableSource(std::shared_ptr<MyDiaryViewModel> model) : model_(std::move(model)) {}

  int numberOfRowsInSection(platform::UITableView& table, int section) override;
  std::shared_ptr<platform::UITableViewCell> cellForRowAt(platform::UITableView& table,
                                                          platform::IndexPath indexPath) override;
  void didSelectRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;

  std::weak_ptr<KeptRecordingCellDelegate> keptRecordingOwner;

 private:
  std::shared_ptr<MyDiaryViewModel> model_;
};

}  // namespace app
