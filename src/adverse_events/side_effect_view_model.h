#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/controls/button.h"
#include "platform/ui/tables/table_view.h"
#include "src/network/records/side_effects_model.h"

namespace app {

// The participant's adverse events in two sections, ongoing and resolved; the data source and
// delegate of the list's table. Row controls report through the three closures.
class SideEffectViewModel : public platform::UITableViewDataSource,
                            public platform::UITableViewDelegate,
                            public std::enable_shared_from_this<SideEffectViewModel> {
 public:
  using ButtonAction = std::function<void(platform::UIButton&)>;
  // (error text, entries): exactly one of them.
  using FetchCompletion = std::function<void(std::optional<std::string>, std::optional<std::vector<SideEffectData>>)>;

  // Calls back exactly once, also when no user id is stored.
  void fetchSideEffects(FetchCompletion completion);
  // Rebuilds the sections from `allSideEffectsArray`: entries without a description are in none.
  void groupSideEffects();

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

  ButtonAction viewSideEffect = [](platform::UIButton&) {};
  ButtonAction viewResolvedSideEffect = [](platform::UIButton&) {};
  ButtonAction editSideEffect = [](platform::UIButton&) {};
  ButtonAction followUpSideEffect = [](platform::UIButton&) {};
  std::vector<SideEffectData> allSideEffectsArray;
  std::vector<SideEffectData> ongoingNotThisWeekSideEffects;
  std::vector<SideEffectData> resolvedSideEffects;
};

// "ongoing" in any letter case, or no status at all.
bool isOngoing(const SideEffectData& entry);

}  // namespace app
