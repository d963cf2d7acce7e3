#pragma once

#include <functional>
#include <memory>

#include "platform/ui/tables/table_view.h"
#include "src/medications/med_taken_view_model.h"

namespace app {

// Fills the medication rows from the view model's shown list; a row that opens reports its entry.
class MedTakenTableSource : public platform::UITableViewDataSource, public platform::UITableViewDelegate {
 public:
  explicit MedTakenTableSource(std::shared_ptr<MedTakenViewModel> model) : model_(std::move(model)) {}

  int numberOfRowsInSection(platform::UITableView& table, int section) override;
  std::shared_ptr<platform::UITableViewCell> cellForRowAt(platform::UITableView& table,
                                                          platform::IndexPath indexPath) override;
  void didSelectRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;

  std::function<void(const Archived&)> openEntry = [](const Archived&) {};

 private:
  std::shared_ptr<MedTakenViewModel> model_;
};

}  // namespace app
