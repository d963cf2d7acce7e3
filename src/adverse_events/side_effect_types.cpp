#include "src/adverse_events/side_effect_types.h"

#include <array>
#include <utility>

namespace app {

namespace {

constexpr std::array<std::pair<SideEffectTypes, std::string_view>, 13> kNames{{
    {SideEffectTypes::Quest, "Quest"},
    {SideEffectTypes::Dichotomous, "DICHOTOMOUS"},
    {SideEffectTypes::Checkbox, "CHECKBOX"},
    {SideEffectTypes::Radio, "RADIO"},
    {SideEffectTypes::OpenEnd, "OPEN_ENDED"},
    {SideEffectTypes::MCQ, "MULTIPLE_CHOICE"},
    {SideEffectTypes::FillIn, "Fill in the blank(OPEN_ENDED)"},
    {SideEffectTypes::Search, "SEARCH"},
    {SideEffectTypes::TextSelection, "TEXT_SELECTION"},
    {SideEffectTypes::Frequency, "FREQUENCY"},
    {SideEffectTypes::Date, "DATE"},
    {SideEffectTypes::Photo, "Photo"},
    {SideEffectTypes::PHOTO, "PHOTO"},
}};

}  // namespace

std::string_view toString(SideEffectTypes type) {
  for (const auto& [value, name] : kNames) {
    if (value == type) return name;
  }
  return "";
}

std::optional<SideEffectTypes> sideEffectTypeFromString(std::string_view text) {
  for (const auto& [value, name] : kNames) {
    if (name == text) return value;
  }
  return std::nullopt;
}

}  // namespace app
