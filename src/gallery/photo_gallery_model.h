#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/tables/table_view.h"
#include "src/gallery/gallery_months.h"

namespace app {

// The month list's rows: one section per month, in `orderedMonthKeys` order; a month that is not
// pending opens through `reloadScreen`.
class PhotoGalleryModel : public platform::UITableViewDataSource, public platform::UITableViewDelegate {
 public:
  std::optional<MonthStatuses> weekDictionary;
  std::function<void(std::optional<std::string>)> reloadScreen = [](std::optional<std::string>) {};

  int numberOfSections(platform::UITableView& table) override;
  int numberOfRowsInSection(platform::UITableView& table, int section) override;
  platform::CGFloat heightForRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;
  std::shared_ptr<platform::UITableViewCell> cellForRowAt(platform::UITableView& table,
                                                          platform::IndexPath indexPath) override;
  void didSelectRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;

 private:
  // The month key and status of a section; none outside the list.
  std::optional<std::pair<std::string, std::string>> month(int section) const;
};

}  // namespace app
