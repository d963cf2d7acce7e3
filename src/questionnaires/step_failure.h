#pragma once

#include <string>

#include "src/components/screen_request.h"

namespace app {

// A reply the decoder gave no text for (the back end's error envelope, or nothing at all)
// becomes "internet issue", so the screen asks the participant to check the network.
inline constexpr const char* kNoStepText = "internet issue";

// The text a failed step is told with: an error envelope, or a reply with nothing in it, reads
// as a network fault.
inline std::string stepFailureText(const RequestFailure& failure) {
  return failure.code || failure.empty ? std::string(kNoStepText) : failure.text;
}

}  // namespace app
