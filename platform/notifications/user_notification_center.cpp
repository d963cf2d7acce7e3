/*
 * Stands in for the system's notification centre with one process-wide instance. Authorization
 * answers go through the main loop, while the simulate calls invoke the delegate directly and
 * report what it answered before returning.
 */
#include "platform/notifications/user_notification_center.h"

#include "platform/foundation/run_loop.h"

namespace platform {

UNUserNotificationCenter& UNUserNotificationCenter::current() {
  static UNUserNotificationCenter center;
  return center;
}

void UNUserNotificationCenter::requestAuthorization(
    std::uint32_t options, std::function<void(bool granted, std::optional<std::string> error)> completion) {
  requests_.push_back(options);
  // Copied now, so a later setAuthorizationAnswer() or reset() does not change the answer to this
  // request.
  Answer answer = answer_;
  RunLoop::main().post([this, answer, completion = std::move(completion)] {
    // A refusal leaves an earlier grant in place; reset() clears it.
    if (answer.granted) authorized_ = true;
    if (completion) completion(answer.granted, answer.error);
  });
}

std::optional<std::uint32_t> UNUserNotificationCenter::simulatePresent(const UNNotification& notification) {
  // The locked pointer keeps the delegate alive during the call, even if its owner lets go
  // meanwhile.
  auto target = delegate.lock();
  if (!target) return std::nullopt;
  // A delegate may keep the completion; an answer after this call returns is not shown.
  auto chosen = std::make_shared<std::optional<std::uint32_t>>();
  target->willPresent(*this, notification, [chosen](std::uint32_t options) { *chosen = options; });
  return *chosen;
}

bool UNUserNotificationCenter::simulateOpen(const UNNotificationResponse& response) {
  auto target = delegate.lock();
  if (!target) return false;
  auto completed = std::make_shared<bool>(false);
  target->didReceive(*this, response, [completed] { *completed = true; });
  return *completed;
}

void UNUserNotificationCenter::reset() {
  delegate.reset();
  requests_.clear();
  answer_ = Answer{};
  authorized_ = false;
}

}  // namespace platform
