#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/network/records/search_data_model.h"

namespace app {

// Fetches the medicine catalogue for the picker.
class SearchMedViewModel : public std::enable_shared_from_this<SearchMedViewModel> {
 public:
  // (error text, list): exactly one present; called once, on a later turn of the main loop.
  using Completion = std::function<void(std::optional<std::string>, std::optional<std::vector<SearchData>>)>;
  void fetchMedicines(Completion completion);

  std::vector<SearchData> medContentList;
};

}  // namespace app
