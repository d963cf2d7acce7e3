#pragma once

#include <string>
#include <vector>

#include "src/network/records/side_effects_model.h"

namespace app {

// The participant's adverse events in two sections, ongoing and resolved.
class SideEffectViewModel {
 public:
  // Rebuilds the sections from `allSideEffectsArray`: entries without a description are in none.
  void groupSideEffects();

  std::vector<SideEffectData> allSideEffectsArray;
  std::vector<SideEffectData> ongoingNotThisWeekSideEffects;
  std::vector<SideEffectData> resolvedSideEffects;
};

// "ongoing" in any letter case, or no status at all.
bool isOngoing(const SideEffectData& entry);

}  // namespace app
