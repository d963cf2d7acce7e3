#pragma once

#include <optional>
#include <string_view>

namespace app {

// The question types of the adverse-event questionnaire, by the texts the back end sends.
enum class SideEffectTypes {
  Quest,
  Dichotomous,
  Checkbox,
  Radio,
  OpenEnd,
  MCQ,
  FillIn,
  Search,
  TextSelection,
  Frequency,
  Date,
  Photo,
  PHOTO
};

std::string_view toString(SideEffectTypes type);
// Matched exactly, letter case included; none for any other text.
std::optional<SideEffectTypes> sideEffectTypeFromString(std::string_view text);

}  // namespace app
