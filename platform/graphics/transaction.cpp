/*
 * Keeps a stack of open transactions above one implicit transaction, with the getters and setters
 * working on the innermost. At commit the longest animation time rises to the parent, and the
 * completion is posted to the main loop with that time as its delay. The stack is a plain static
 * vector without a lock, so calls must not overlap on several threads.
 */
#include "platform/graphics/transaction.h"

#include <algorithm>
#include <vector>

#include "platform/foundation/run_loop.h"

namespace platform {

namespace {

struct Transaction {
  bool disableActions = false;
  TimeInterval duration = 0.25;
  std::function<void()> completion;
  TimeInterval longestAnimation = 0;
};

std::vector<Transaction>& open() {
  static std::vector<Transaction> transactions;
  return transactions;
}

// Changes outside any begin/commit belong to the implicit transaction of this turn.
Transaction& current() {
  static Transaction implicit;
  return open().empty() ? implicit : open().back();
}

}  // namespace

void CATransaction::begin() {
  Transaction next;
  // Read before the push, while current() is still the parent; the completion and longest time are
  // not inherited.
  next.disableActions = current().disableActions;
  next.duration = current().duration;
  open().push_back(std::move(next));
}

void CATransaction::commit() {
  if (open().empty()) return;
  Transaction done = std::move(open().back());
  open().pop_back();
  if (!open().empty()) {
    // With 0.25 noted outside and 0.4 inside, the parent's completion waits 0.4.
    open().back().longestAnimation = std::max(open().back().longestAnimation, done.longestAnimation);
  }
  if (done.completion) RunLoop::main().postAfter(done.longestAnimation, std::move(done.completion));
}

bool CATransaction::disableActions() { return current().disableActions; }
void CATransaction::setDisableActions(bool disable) { current().disableActions = disable; }
TimeInterval CATransaction::animationDuration() { return current().duration; }
void CATransaction::setAnimationDuration(TimeInterval duration) { current().duration = duration; }

void CATransaction::setCompletionBlock(std::function<void()> completion) {
  current().completion = std::move(completion);
}

void CATransaction::noteAnimation(TimeInterval endsAfter) {
  current().longestAnimation = std::max(current().longestAnimation, endsAfter);
}

}  // namespace platform
