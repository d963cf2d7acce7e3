#pragma once

namespace app {

// A step post that brought no step reaches its screen with a text and this status. A reply the
// decoder gave no text for (the back end's error envelope) becomes "internet issue", so the
// screen asks the participant to check the network.
inline constexpr const char* kNoStepText = "internet issue";
inline constexpr int kStepFailureCode = 400;

}  // namespace app
