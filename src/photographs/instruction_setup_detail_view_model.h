#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/ui/view_controller.h"

namespace app {

// One instruction page: each step of the page is a text, picture or Previous/Next row. Next and
// Previous move page by page and on through the topics; past either end the model asks its
// screen to leave.
class InstructionSetupDetailViewModel {
 public:
  void loadInstructionData();
  void nextAction();
  void prevAction();

  // The steps of the current page; 0 without a page.
  int stepCount() const;
  // The step of row `row` of the current page; null when any level is missing.
  const nlohmann::json* step(int row) const;

  std::function<void()> reloadTbl = [] {};
  std::function<void()> moveBack = [] {};
  // Shows a photograph's review screen; installed by the steps screen, which presents it.
  std::function<void(std::shared_ptr<platform::UIViewController>)> openReviewController =
      [](std::shared_ptr<platform::UIViewController>) {};
  std::optional<nlohmann::json> photosTaskArr;
  int selectedOuter = 0;
  int selectedInner = 0;
  int selectedFullBodyIndex = 0;

 private:
  const nlohmann::json* pages(int topic) const;
  const nlohmann::json* currentPage() const;
};

}  // namespace app
