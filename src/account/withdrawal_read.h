#pragma once

#include <string>

#include "src/components/read_back.h"

namespace app {

class DeacivateFormViewController;

// What the study status read shows of a withdrawal: whether the back end holds it. A withdrawal
// ends the participant's session, so the read is refused in the withdrawal's own words once it is
// held; a status that comes back says the session, and so the participation, goes on.
struct WithdrawalStatus {
  bool withdrawn = false;
};

// The study status, read to tell whether a withdrawal whose reply was lost is held. Any other
// refusal fails the read, told as a text, so that it never ends the session on its own.
ReadBackRequest<DeacivateFormViewController, WithdrawalStatus> readOfWithdrawal();

// What the participant is told where a read shows the withdrawal held.
inline constexpr const char* withdrawalReceivedText =
    "Your withdrawal from the study has been received, so this session has ended. Thank you for taking part.";

}  // namespace app
