#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/data.h"

namespace platform {

class Messaging;

class MessagingDelegate {
 public:
  virtual ~MessagingDelegate() = default;
  // The registration token the back end addresses pushes to; none when the service has none.
  virtual void didReceiveRegistrationToken(Messaging& /*messaging*/,
                                           const std::optional<std::string>& /*token*/) {}
};

// The push-messaging service. Its registration token is set by tests (there is no service to
// hand one out); setting it tells the delegate, as a fresh token does on the phone.
class Messaging {
 public:
  static Messaging& messaging();

  std::weak_ptr<MessagingDelegate> delegate;
  // The platform push token the app hands over after remote-notification registration.
  std::optional<Data> apnsToken;

  std::optional<std::string> fcmToken() const { return token_; }
  // Asks for the current token; answered on a later turn of the main loop.
  void token(std::function<void(std::optional<std::string> token, std::optional<std::string> error)> completion);
  int tokenRequests() const { return tokenRequests_; }

  void setRegistrationToken(std::optional<std::string> token);
  void reset();

 private:
  Messaging() = default;

  std::optional<std::string> token_;
  int tokenRequests_ = 0;
};

}  // namespace platform
