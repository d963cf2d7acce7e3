#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/view_controller.h"
#include "src/network/records/side_effects_model.h"

namespace app {

// The participant's adverse events in two sections, ongoing and resolved.
class SideEffectViewModel : public std::enable_shared_from_this<SideEffectViewModel> {
 public:
  using Completion =
      std::function<void(const std::optional<std::string>& errorText, const std::optional<std::vector<SideEffectData>>& list)>;

  // Asks for the signed-in participant's adverse events of the selected study on behalf of
  // `screen` (its loader, its life). A list replaces `allSideEffectsArray` and is passed on; any
  // failure is passed on as its text. Without a participant or a study nothing is sent.
  void fetchSideEffects(const std::shared_ptr<platform::UIViewController>& screen, Completion completion);

  // Rebuilds the sections from `allSideEffectsArray`: entries without a description are in none;
  // a report not yet done is in its own.
  void groupSideEffects();

  std::vector<SideEffectData> allSideEffectsArray;
  std::vector<SideEffectData> ongoingNotThisWeekSideEffects;
  std::vector<SideEffectData> resolvedSideEffects;
  std::vector<SideEffectData> notYetReportedSideEffects;
};

// "ongoing" in any letter case, or no status at all.
bool isOngoing(const SideEffectData& entry);

}  // namespace app
