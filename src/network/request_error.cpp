/*
 * Builds the router's failures, pairing each kind with its description; a transport failure alone
 * carries the platform's error, so urlError() is none for the others.
 */
#include "src/network/request_error.h"

namespace app {

RequestError RequestError::transport(platform::URLError error) {
  return RequestError(Kind::transport, error.localizedDescription(), error);
}

RequestError RequestError::emptyReply() {
  return RequestError(Kind::emptyReply, "Response could not be serialized, input data was nil or zero length.");
}

RequestError RequestError::invalidJSON(const platform::DecodingError& readerError) {
  // The reader's own reason follows on a second line, after the fixed prefix.
  return RequestError(Kind::invalidJSON,
                      "JSON could not be serialized because of error:\n" + readerError.localizedDescription());
}

RequestError RequestError::baseURLNotConfigured() {
  return RequestError(Kind::baseURLNotConfigured, "baseURL could not be configured.");
}

}  // namespace app
