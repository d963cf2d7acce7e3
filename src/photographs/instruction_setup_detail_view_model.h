#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/ui/tables/table_view.h"
#include "platform/ui/view_controller.h"

namespace app {

// One instruction page as a table: each step of the page is a text, picture or Previous/Next row.
// Next and Previous move page by page and on through the topics; past either end the model asks
// its screen to leave.
class InstructionSetupDetailViewModel : public platform::UITableViewDataSource,
                                        public platform::UITableViewDelegate,
                                        public std::enable_shared_from_this<InstructionSetupDetailViewModel> {
 public:
  void loadInstructionData();
  void nextAction();
  void prevAction();
  void connected(const platform::UIView& sender);

  int numberOfSections(platform::UITableView& table) override;
  int numberOfRowsInSection(platform::UITableView& table, int section) override;
  std::shared_ptr<platform::UITableViewCell> cellForRowAt(platform::UITableView& table,
                                                          platform::IndexPath indexPath) override;
  platform::CGFloat heightForRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;

  // The step of row `row` of the current page; null when any level is missing.
  const nlohmann::json* step(int row) const;

  std::function<void()> reloadTbl = [] {};
  std::function<void()> moveBack = [] {};
  std::function<void(std::shared_ptr<platform::UIViewController>)> openReviewController =
      [](std::shared_ptr<platform::UIViewController>) {};
  std::optional<nlohmann::json> photosTaskArr;
  int selectedOuter = 0;
  int selectedInner = 0;
  int selectedSection = -1;
  int selectedFullBodyIndex = 0;

 private:
  const nlohmann::json* pages(int topic) const;
  const nlohmann::json* currentPage() const;
};

// The height of `text` laid out in `font` at `width`, wrapped over as many lines as it needs.
platform::CGFloat heightForText(const std::string& text, const platform::UIFont& font, platform::CGFloat width);

}  // namespace app
