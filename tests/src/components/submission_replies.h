#pragma once

#include "src/network/idempotency_key.h"

namespace app {

// What became of a Submit that left under a key, as the request road tells the key.
enum class SubmitReply { out, none, accepted, refusedWithReason, sessionEnded, tooLate };

// Tells `key`, whose call has left, what became of it.
inline void settle(SubmissionKey& key, SubmitReply reply) {
  switch (reply) {
    case SubmitReply::out:
      return;
    case SubmitReply::none:
      key.unanswered();
      return key.refused(std::nullopt);
    case SubmitReply::accepted:
      return key.succeeded();
    case SubmitReply::refusedWithReason:
      return key.refused(422);
    case SubmitReply::sessionEnded:
      return key.refused(401);
    case SubmitReply::tooLate:
      return key.refused(refusedAsTooLate);
  }
}

}  // namespace app
