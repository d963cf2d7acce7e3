#pragma once

#include <optional>
#include <string>

namespace app {

// What the waiting screen shows for the participant's study status.
enum class ApprovalState { waiting, enrolled, notEligible };

// "ENROLLED" and "NOT_ELIGIBLE" or "DISQUALIFIED", compared exactly; anything else, and no
// status, is still waiting.
ApprovalState approvalState(const std::optional<std::string>& status);

}  // namespace app
