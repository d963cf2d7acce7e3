/*
 * Keeps one shared registration token: setting it tells the delegate before the call returns,
 * while a request for it is answered through the main loop.
 */
#include "platform/cloud/messaging.h"

#include "platform/foundation/run_loop.h"

namespace platform {

Messaging& Messaging::messaging() {
  static Messaging service;
  return service;
}

void Messaging::token(
    std::function<void(std::optional<std::string> token, std::optional<std::string> error)> completion) {
  ++tokenRequests_;
  // The answer is fixed here, so a token set or cleared before the posted block runs does not
  // change it.
  auto current = token_;
  RunLoop::main().post([current, completion = std::move(completion)] {
    if (!completion) return;
    if (current) {
      completion(current, std::nullopt);
    } else {
      completion(std::nullopt, std::string("No registration token is available."));
    }
  });
}

void Messaging::setRegistrationToken(std::optional<std::string> token) {
  token_ = std::move(token);
  if (auto target = delegate.lock()) target->didReceiveRegistrationToken(*this, token_);
}

void Messaging::reset() {
  delegate.reset();
  apnsToken.reset();
  token_.reset();
  tokenRequests_ = 0;
}

}  // namespace platform
