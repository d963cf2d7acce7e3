#include "src/enrolment/approval_status.h"

namespace app {

ApprovalState approvalState(const std::optional<std::string>& status) {
  if (status == "ENROLLED") return ApprovalState::enrolled;
  if (status == "NOT_ELIGIBLE" || status == "DISQUALIFIED") return ApprovalState::notEligible;
  return ApprovalState::waiting;
}

}  // namespace app
