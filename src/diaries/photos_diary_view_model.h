#pragma once

#include <functional>
#include <optional>
#include <string>

#include "src/network/records/my_diary_data_model.h"

namespace app {

// The photo diary's view model: one opener, which does nothing until a screen sets it. The photo
// diary screen fills its rows itself and keeps none.
class PhotosDiaryViewModel {
 public:
  std::function<void(std::optional<MyDiaryModel>, std::optional<std::string>)> reloadScreen =
      [](std::optional<MyDiaryModel>, std::optional<std::string>) {};
};

}  // namespace app
