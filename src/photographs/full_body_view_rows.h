#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/tables/table_view.h"
#include "src/photographs/full_body_view_model.h"

namespace app {

// Fills the section's view list from its view model and reports a tap on a view not yet
// photographed.
class FullBodyViewRows : public platform::UITableViewDataSource,
                         public platform::UITableViewDelegate,
                         public std::enable_shared_from_this<FullBodyViewRows> {
 public:
  explicit FullBodyViewRows(std::shared_ptr<FullBodyViewModel> model) : model_(std::move(model)) {}

  int numberOfRowsInSection(platform::UITableView& table, int section) override;
  std::shared_ptr<platform::UITableViewCell> cellForRowAt(platform::UITableView& table,
                                                          platform::IndexPath indexPath) override;
  void didSelectRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;
  platform::CGFloat heightForRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;

  // Called with the tapped row ("0" to "3") of a view not yet photographed.
  std::function<void(std::optional<std::string>)> chooseView = [](std::optional<std::string>) {};
  // Called when a row expands or collapses.
  std::function<void()> reload = [] {};

 private:
  std::shared_ptr<FullBodyViewModel> model_;
};

}  // namespace app
