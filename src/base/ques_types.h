#pragma once

#include <optional>
#include <string_view>

namespace app {

// The question types of the surveys and the screening, by the texts the back end sends.
enum class QuesTypes { Quest, Dichotomous, Checkbox, Radio, Slider, OpenEnd, MCQ, Scroll, FillIn, Scale };

std::string_view toString(QuesTypes type);
// None for any text that names no type.
std::optional<QuesTypes> quesTypeFromString(std::string_view text);

}  // namespace app
