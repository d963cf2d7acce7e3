/*
 * Translates the two question-type enums to and from their raw texts. Each enum has one constant
 * table that serves both directions: textOf scans it by value, typeOf by text, and the four public
 * functions merely pick the table. A new enumerator therefore needs one new row here, not a change
 * in the functions.
 */
#include "src/questionnaires/questionnaire_types.h"

#include <array>
#include <utility>

namespace app {

namespace {

// The array size must equal the number of rows. A spare slot would hold a null text pointer, which
// typeOf would then compare with a string.
constexpr std::array<std::pair<MedHistQuesTypes, const char*>, 16> kMedHistTexts{{
    {MedHistQuesTypes::Quest, "Quest"},
    {MedHistQuesTypes::Dichotomous, "DICHOTOMOUS"},
    {MedHistQuesTypes::Checkbox, "CHECKBOX"},
    {MedHistQuesTypes::Radio, "RADIO"},
    {MedHistQuesTypes::OpenEnd, "OPEN_ENDED"},
    {MedHistQuesTypes::MCQ, "MULTIPLE_CHOICE"},
    {MedHistQuesTypes::Frequency, "FREQUENCY"},
    {MedHistQuesTypes::Date, "DATE"},
    {MedHistQuesTypes::Duration, "DURATION_SELECTION"},
    {MedHistQuesTypes::Name, "NAME"},
    {MedHistQuesTypes::Email, "EMAIL"},
    {MedHistQuesTypes::Number_Pad, "NUMBER_PAD"},
    {MedHistQuesTypes::Weight_Selection, "WEIGHT_SELECTION"},
    {MedHistQuesTypes::Height_Selection, "HEIGHT_SELECTION"},
    {MedHistQuesTypes::Cigar_frequency, "CIGAR_FREQUENCY"},
    {MedHistQuesTypes::Drink_Frequency, "DRINK_FREQUENCY"},
}};

constexpr std::array<std::pair<MedQuesTypes, const char*>, 10> kMedTexts{{
    {MedQuesTypes::Quest, "Quest"},
    {MedQuesTypes::Dichotomous, "DICHOTOMOUS"},
    {MedQuesTypes::Checkbox, "CHECKBOX"},
    {MedQuesTypes::OpenEnd, "OPEN_ENDED"},
    {MedQuesTypes::MCQ, "MULTIPLE_CHOICE"},
    {MedQuesTypes::Search, "SEARCH"},
    {MedQuesTypes::TextSelection, "TEXT_SELECTION"},
    {MedQuesTypes::Frequency, "FREQUENCY"},
    {MedQuesTypes::Date, "DATE"},
    {MedQuesTypes::Duration, "DURATION_SELECTION"},
}};

// A value without a row gives empty text rather than an error.
template <typename Type, std::size_t N>
std::string textOf(const std::array<std::pair<Type, const char*>, N>& table, Type type) {
  for (const auto& [entry, text] : table) {
    if (entry == type) return text;
  }
  return "";
}

template <typename Type, std::size_t N>
std::optional<Type> typeOf(const std::array<std::pair<Type, const char*>, N>& table, const std::string& text) {
  for (const auto& [entry, raw] : table) {
    // Compares contents, not pointers, since text is a std::string: "DATE" finds Date, while
    // "date" runs through to nullopt.
    if (text == raw) return entry;
  }
  return std::nullopt;
}

}  // namespace

std::string toString(MedHistQuesTypes type) { return textOf(kMedHistTexts, type); }

std::optional<MedHistQuesTypes> medHistQuesTypeFromString(const std::string& text) {
  return typeOf(kMedHistTexts, text);
}

std::string toString(MedQuesTypes type) { return textOf(kMedTexts, type); }

std::optional<MedQuesTypes> medQuesTypeFromString(const std::string& text) { return typeOf(kMedTexts, text); }

}  // namespace app
