#include "src/adverse_events/side_effect_view_model.h"

#include <algorithm>
#include <cctype>


namespace app {

bool isOngoing(const SideEffectData& entry) {
  if (!entry.isResolved) return true;
  std::string status = *entry.isResolved;
  std::transform(status.begin(), status.end(), status.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return status == "ongoing";
}

void SideEffectViewModel::groupSideEffects() {
  ongoingNotThisWeekSideEffects.clear();
  resolvedSideEffects.clear();
  for (const SideEffectData& entry : allSideEffectsArray) {
    if (entry.description.value_or("").empty()) continue;
    (isOngoing(entry) ? ongoingNotThisWeekSideEffects : resolvedSideEffects).push_back(entry);
  }
}

}  // namespace app
