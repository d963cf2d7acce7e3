#pragma once

#include <memory>

#include "platform/ui/tables/table_view.h"
#include "src/home/home_view_model.h"

namespace app {

// The home task table's rows, filled from the view model; taps and scrolling go back to it.
class TaskRows : public platform::UITableViewDataSource, public platform::UITableViewDelegate {
 public:
  explicit TaskRows(std::shared_ptr<HomeViewModel> model) : model_(std::move(model)) {}

  int numberOfSections(platform::UITableView& table) override;
  int numberOfRowsInSection(platform::UITableView& table, int section) override;
  std::shared_ptr<platform::UITableViewCell> cellForRowAt(platform::UITableView& table,
                                                          platform::IndexPath indexPath) override;
  void didSelectRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;
  platform::CGFloat heightForFooterInSection(platform::UITableView& table, int section) override;
  std::shared_ptr<platform::UIView> viewForFooterInSection(platform::UITableView& table, int section) override;
  void scrollViewDidScroll(platform::UIScrollView& scrollView) override;

 private:
  std::shared_ptr<HomeViewModel> model_;
};

}  // namespace app
