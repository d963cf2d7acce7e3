#pragma once

#include <functional>
#include <optional>
#include <string>

#include "src/network/http_task.h"
#include "src/network/records/my_diary_data_model.h"

namespace app {

// The photo diary's view model: one opener, which does nothing until a screen sets it. The photo
// diary screen fills its rows itself and keeps none.
class PhotosDiaryViewModel {
 public:
  std::function<void(std::optional<MyDiaryModel>, std::optional<std::string>)> reloadScreen =
      [](std::optional<MyDiaryModel>, std::optional<std::string>) {};

  // The SaveUserPhotoDiary body: the entry's title and its photograph, Base64 JPEG; the screen
  // has no description field.
  static TextParameters saveBody(const std::string& title, const std::string& photo) {
    return {{"title", title}, {"description", ""}, {"photo", photo}};
  }
};

}  // namespace app
