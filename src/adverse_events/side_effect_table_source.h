#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/controls/button.h"
#include "platform/ui/tables/table_view.h"
#include "src/adverse_events/side_effect_view_model.h"

namespace app {

// Fills the list's sections, ongoing and resolved, and the reports not yet done where there are
// any, from the view model. Row controls report through the closures; a control's tag is its row
// in its section.
class SideEffectTableSource : public platform::UITableViewDataSource,
                              public platform::UITableViewDelegate,
                              public std::enable_shared_from_this<SideEffectTableSource> {
 public:
  using ButtonAction = std::function<void(platform::UIButton&)>;

  explicit SideEffectTableSource(std::shared_ptr<SideEffectViewModel> model) : model_(std::move(model)) {}

  int numberOfSections(platform::UITableView& table) override;
  int numberOfRowsInSection(platform::UITableView& table, int section) override;
  std::shared_ptr<platform::UITableViewCell> cellForRowAt(platform::UITableView& table,
                                                          platform::IndexPath indexPath) override;
  std::optional<std::string> titleForHeaderInSection(platform::UITableView& table, int section) override;
  platform::CGFloat heightForHeaderInSection(platform::UITableView& table, int section) override;

  void sideEffectViewAction(platform::UIButton& button);
  void sideEffectEditAction(platform::UIButton& button);
  void sideEffectFollowUpAction(platform::UIButton& button);
  void sideEffectResolvedViewAction(platform::UIButton& button);
  void sideEffectResumeAction(platform::UIButton& button);

  ButtonAction viewSideEffect = [](platform::UIButton&) {};
  ButtonAction viewResolvedSideEffect = [](platform::UIButton&) {};
  ButtonAction editSideEffect = [](platform::UIButton&) {};
  ButtonAction followUpSideEffect = [](platform::UIButton&) {};
  // A report not yet done, opened where its questionnaire stands.
  ButtonAction resumeSideEffect = [](platform::UIButton&) {};

 private:
  std::shared_ptr<SideEffectViewModel> model_;
};

}  // namespace app
