#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "src/photographs/photo_review_view_controller.h"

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
  // Shows a photograph's review screen; the steps screen installs it and presents what it is
  // given. No step of the instructions opens a review, so nothing here calls it yet.
  std::function<void(std::shared_ptr<PhotoReviewViewController>)> openReviewController =
      [](std::shared_ptr<PhotoReviewViewController>) {};
  std::optional<nlohmann::json> photosTaskArr;
  int selectedOuter = 0;
  int selectedInner = 0;
  int selectedFullBodyIndex = 0;

 private:
  const nlohmann::json* pages(int topic) const;
  const nlohmann::json* currentPage() const;
};

}  // namespace app
