#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/view_controller.h"
#include "src/network/records/search_data_model.h"

namespace app {

// Fetches the medicine catalogue for the picker.
class SearchMedViewModel : public std::enable_shared_from_this<SearchMedViewModel> {
 public:
  // (error text, list): exactly one present.
  using Completion = std::function<void(std::optional<std::string>, std::optional<std::vector<SearchData>>)>;

  // Asks for the catalogue on behalf of `screen` (its loader, its life); a list replaces
  // `medContentList` and is passed on, a failure's text is passed on.
  void fetchMedicines(const std::shared_ptr<platform::UIViewController>& screen, Completion completion);

  std::vector<SearchData> medContentList;
};

}  // namespace app
