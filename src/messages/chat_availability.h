#pragma once

#include <string>

#include "src/components/screen_request.h"

namespace app {

// Why the chat has no chat user when its token call failed, in the words the chat screen tells it
// with: over the empty timeline, and in the alert of a Send, Photo or File that waited for it.
// A back end without the call says the chat is not available there; a refusal in the back end's
// words is told in them; a failed transfer or an unreadable reply as the network's failures are.
std::string chatUnavailableWords(const RequestFailure& failure);

}  // namespace app
