#include "src/adverse_events/side_effect_view_model.h"

#include <algorithm>
#include <cctype>

#include "platform/foundation/log.h"
#include "src/adverse_events/side_effect_row_date.h"
#include "src/adverse_events/side_effect_table_view_cell.h"
#include "src/base/session_store.h"
#include "src/network/data_view_model.h"
#include "src/network/reply_texts.h"
#include "src/network/router.h"

namespace app {

bool isOngoing(const SideEffectData& entry) {
  if (!entry.isResolved) return true;
  std::string status = *entry.isResolved;
  std::transform(status.begin(), status.end(), status.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return status == "ongoing";
}

void SideEffectViewModel::fetchSideEffects(FetchCompletion completion) {
  const auto userId = storedUserId();
  if (!userId) return completion(std::string("No user is signed in."), std::nullopt);
  std::weak_ptr<SideEffectViewModel> weak = shared_from_this();
  Router router;
  DataViewModel::fetchSideEffectList(
      *userId,
      [weak, completion](std::optional<SideEffectsModel> model, std::optional<FailureModel> failure,
                         std::optional<std::string> text) {
        if (failure) return completion(failure->error.message, std::nullopt);
        if (!model) return completion(text.value_or(reply_texts::noDataFound), std::nullopt);
        const std::vector<SideEffectData> list = model->data.value_or(std::vector<SideEffectData>{});
        if (auto self = weak.lock()) self->allSideEffectsArray = list;
        completion(std::nullopt, list);
      },
      router);
}

void SideEffectViewModel::groupSideEffects() {
  ongoingNotThisWeekSideEffects.clear();
  resolvedSideEffects.clear();
  for (const SideEffectData& entry : allSideEffectsArray) {
    if (entry.description.value_or("").empty()) continue;
    (isOngoing(entry) ? ongoingNotThisWeekSideEffects : resolvedSideEffects).push_back(entry);
  }
}

int SideEffectViewModel::numberOfSections(platform::UITableView&) { return 2; }

int SideEffectViewModel::numberOfRowsInSection(platform::UITableView&, int section) {
  if (section == 0) return static_cast<int>(ongoingNotThisWeekSideEffects.size());
  if (section == 1) return static_cast<int>(resolvedSideEffects.size());
  return 0;
}

std::optional<std::string> SideEffectViewModel::titleForHeaderInSection(platform::UITableView&, int section) {
  return section == 0 ? "Ongoing" : "Resolved";
}

platform::CGFloat SideEffectViewModel::heightForHeaderInSection(platform::UITableView&, int) { return 30; }

std::shared_ptr<platform::UITableViewCell> SideEffectViewModel::cellForRowAt(platform::UITableView& table,
                                                                             platform::IndexPath indexPath) {
  const bool ongoing = indexPath.section == 0;
  const auto& list = ongoing ? ongoingNotThisWeekSideEffects : resolvedSideEffects;
  auto cell = table.dequeueReusableCell<SideEffectTableViewCell>(SideEffectTableViewCell::nibName, indexPath);
  if (!cell || indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= list.size()) {
    return cell ? cell : std::make_shared<platform::UITableViewCell>();
  }
  const SideEffectData& entry = list[static_cast<std::size_t>(indexPath.row)];
  cell->viewIcon->setHidden(false);
  cell->viewBtn->setHidden(false);
  cell->editIcon->setHidden(!ongoing);
  cell->editBtn->setHidden(!ongoing);
  cell->followUpBtn->setHidden(!ongoing);
  // The tags are rows of the section's list: an event id may not fit a tag.
  // A script or a test tells the two sections' view controls apart.
  cell->viewBtn->setAccessibilityIdentifier(ongoing ? "viewBtn" : "resolvedViewBtn");
  cell->viewBtn->setTag(indexPath.row);
  cell->editBtn->setTag(indexPath.row);
  cell->followUpBtn->setTag(indexPath.row);
  std::weak_ptr<SideEffectViewModel> weak = shared_from_this();
  const auto bind = [&weak](platform::UIButton& button, void (SideEffectViewModel::*action)(platform::UIButton&)) {
    button.removeTarget(nullptr, platform::UIControlEventTouchUpInside);
    button.addTarget(
        nullptr,
        [weak, action](platform::UIControl& control) {
          auto self = weak.lock();
          auto* tapped = dynamic_cast<platform::UIButton*>(&control);
          if (self && tapped) ((*self).*action)(*tapped);
        },
        platform::UIControlEventTouchUpInside);
  };
  bind(*cell->viewBtn,
       ongoing ? &SideEffectViewModel::sideEffectViewAction : &SideEffectViewModel::sideEffectResolvedViewAction);
  if (ongoing) {
    bind(*cell->editBtn, &SideEffectViewModel::sideEffectEditAction);
    bind(*cell->followUpBtn, &SideEffectViewModel::sideEffectFollowUpAction);
  }
  const SideEffectRowDate date = sideEffectRowDate(entry.createdDate.value_or(0));
  cell->configure(date.day, date.month, entry.description.value_or(""));
  return cell;
}

void SideEffectViewModel::sideEffectViewAction(platform::UIButton& button) { viewSideEffect(button); }

void SideEffectViewModel::sideEffectEditAction(platform::UIButton& button) {
  platform::Log::debug("Adverse event edit: row " + std::to_string(button.tag()));
  editSideEffect(button);
}

void SideEffectViewModel::sideEffectFollowUpAction(platform::UIButton& button) { followUpSideEffect(button); }

void SideEffectViewModel::sideEffectResolvedViewAction(platform::UIButton& button) {
  platform::Log::debug("Adverse event view: row " + std::to_string(button.tag()));
  viewResolvedSideEffect(button);
}

}  // namespace app
