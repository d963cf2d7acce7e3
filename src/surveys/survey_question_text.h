#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/text/attributed_string.h"

namespace app {

// The question as shown: "Roboto-Regular" 18 with the first "on average" (question 1) or "worst
// itch" (later questions) in "Roboto-Bold" 18. Without a question number, or when the phrase is
// not in the text, nothing is emphasised.
platform::NSAttributedString emphasisedQuestion(const std::string& text, std::int64_t indexQues);

}  // namespace app
