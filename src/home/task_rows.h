#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "platform/ui/tables/table_view.h"
#include "src/home/home_view_model.h"

namespace app {

// The home task table's rows, filled from the view model; taps and scrolling go back to it. A
// row's ring counts up once to its value: a reload that tells nothing new (a late reply, the other
// segment and back) shows that value again at once, in whichever cell the row lands.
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
  // What each task's ring has counted up to, by its id.
  std::map<std::int64_t, double> countedUp_;
};

}  // namespace app
