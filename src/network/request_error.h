#pragma once

#include <optional>
#include <string>
#include <utility>

#include "platform/foundation/coding/decoding_error.h"
#include "platform/net/url_error.h"

namespace app {

// Why a router request function reports a failure. Screens pick their alert by words in the
// description, so each kind keeps the wording the phone's HTTP client used.
class RequestError {
 public:
  enum class Kind {
    transport,             // no usable reply: timeout, offline, refused, dropped
    emptyReply,            // a JSON request answered with no body
    invalidJSON,           // a JSON request answered with a body that is not JSON
    baseURLNotConfigured,  // the request could not be built
  };

  static RequestError transport(platform::URLError error);
  static RequestError emptyReply();
  static RequestError invalidJSON(const platform::DecodingError& readerError);
  static RequestError baseURLNotConfigured();

  Kind kind() const { return kind_; }
  // The transport failure, for the transport kind only.
  const std::optional<platform::URLError>& urlError() const { return urlError_; }
  const std::string& localizedDescription() const { return description_; }

 private:
  RequestError(Kind kind, std::string description, std::optional<platform::URLError> urlError = std::nullopt)
      : kind_(kind), description_(std::move(description)), urlError_(urlError) {}

  Kind kind_;
  std::string description_;
  std::optional<platform::URLError> urlError_;
};

}  // namespace app
