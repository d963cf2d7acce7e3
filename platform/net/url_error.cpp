/*
 * Maps an error code to the fixed English text that is shown or searched for words. Changing a
 * string here can therefore change which alert a screen picks, not just how it reads.
 */
#include "platform/net/url_error.h"

namespace platform {

std::string URLError::localizedDescription() const {
  // Without a default case, compilers can warn when a new enumerator has no text.
  switch (code) {
    case Code::unknown: return "An unknown error occurred.";
    case Code::badURL: return "bad URL";
    case Code::timedOut: return "The request timed out.";
    case Code::unsupportedURL: return "unsupported URL";
    case Code::cannotFindHost: return "A server with the specified hostname could not be found.";
    case Code::cannotConnectToHost: return "Could not connect to the server.";
    case Code::networkConnectionLost: return "The network connection was lost.";
    case Code::tooManyRedirects: return "too many HTTP redirects";
    case Code::notConnectedToInternet: return "The Internet connection appears to be offline.";
    case Code::badServerResponse: return "The server returned a bad response.";
    case Code::appTransportSecurityRequiresSecureConnection:
      return "The resource could not be loaded because the App Transport Security policy requires the use of a "
             "secure connection.";
    case Code::dataLengthExceedsMaximum: return "resource exceeds maximum size";
    case Code::secureConnectionFailed:
      return "An SSL error has occurred and a secure connection to the server cannot be made.";
  }
  // Reached only by a value outside the enumerators, such as an integer cast to Code.
  return "An unknown error occurred.";
}

}  // namespace platform
