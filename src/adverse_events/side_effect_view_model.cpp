/*
 * Fetches the signed-in participant's adverse events and sorts them into lists by report state and
 * status. fetchSideEffects fills allSideEffectsArray from the reply, and groupSideEffects splits
 * that array into the three section lists. The fetch does not regroup, so the sections keep their
 * old entries until groupSideEffects is called after it.
 */
#include "src/adverse_events/side_effect_view_model.h"

#include <algorithm>
#include <cctype>

#include "src/base/session_store.h"
#include "src/components/screen_request.h"
#include "src/network/data_view_model.h"

namespace app {

void SideEffectViewModel::fetchSideEffects(const std::shared_ptr<platform::UIViewController>& screen,
                                           Completion completion) {
  const auto userId = storedUserId();
  if (!userId) return completion("No user is signed in.", std::nullopt);
  // Held weakly so that a request under way does not keep the model alive. If the model is gone
  // when the reply comes, the completion still gets the list.
  std::weak_ptr<SideEffectViewModel> weak = weak_from_this();
  requestForScreen<platform::UIViewController, SideEffectsModel>(
      screen,
      [userId = *userId](const ModelCallback<SideEffectsModel>& callback) {
        Router router;
        DataViewModel::fetchSideEffectList(userId, callback, router);
      },
      [weak, completion](platform::UIViewController&, SideEffectsModel reply) {
        // A reply without data counts as an empty list, not a failure, so it also clears what an
        // earlier fetch left.
        auto list = reply.data.value_or(std::vector<SideEffectData>{});
        if (auto self = weak.lock()) self->allSideEffectsArray = list;
        completion(std::nullopt, list);
      },
      [completion](platform::UIViewController&, const RequestFailure& failure) { completion(failure.text, std::nullopt); },
      {.send = RouterSend::data, .offlineTitle = std::nullopt});
}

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
  notYetReportedSideEffects.clear();
  for (const SideEffectData& entry : allSideEffectsArray) {
    if (entry.description.value_or("").empty()) continue;
    // Only an explicit false lands here, since a missing flag counts as reported. Testing it
    // before the status keeps an unreported entry out of the other two lists.
    if (!entry.reported.value_or(true)) {
      notYetReportedSideEffects.push_back(entry);
      continue;
    }
    (isOngoing(entry) ? ongoingNotThisWeekSideEffects : resolvedSideEffects).push_back(entry);
  }
}

}  // namespace app
