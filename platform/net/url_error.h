#pragma once

#include <string>

namespace platform {

// A transfer that got no usable reply. Codes and descriptions carry the platform's wording,
// because screens choose their alert by words in the text.
struct URLError {
  enum class Code : int {
    unknown = -1,
    badURL = -1000,
    timedOut = -1001,
    unsupportedURL = -1002,
    cannotFindHost = -1003,
    cannotConnectToHost = -1004,
    networkConnectionLost = -1005,
    tooManyRedirects = -1007,
    notConnectedToInternet = -1009,
    badServerResponse = -1011,
    appTransportSecurityRequiresSecureConnection = -1022,
    dataLengthExceedsMaximum = -1103,
    secureConnectionFailed = -1200,
  };

  explicit URLError(Code code) : code(code) {}

  Code code;
  std::string localizedDescription() const;
};

}  // namespace platform
