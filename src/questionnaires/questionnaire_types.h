#pragma once

#include <optional>
#include <string>

namespace app {

// The question types of the medical-history questionnaire. `Quest` marks the question row; the
// back end never sends it.
enum class MedHistQuesTypes {
  Quest,
  Dichotomous,
  Checkbox,
  Radio,
  OpenEnd,
  MCQ,
  Frequency,
  Date,
  Duration,
  Name,
  Email,
  Number_Pad,
  Weight_Selection,
  Height_Selection,
  Cigar_frequency,
  Drink_Frequency,
};

std::string toString(MedHistQuesTypes type);
// Exact, case-sensitive match of the raw texts; none for any other text.
std::optional<MedHistQuesTypes> medHistQuesTypeFromString(const std::string& text);

// The question types of the medication-usage questionnaire.
enum class MedQuesTypes {
  Quest,
  Dichotomous,
  Checkbox,
  OpenEnd,
  MCQ,
  Search,
  TextSelection,
  Frequency,
  Date,
  Duration,
};

std::string toString(MedQuesTypes type);
std::optional<MedQuesTypes> medQuesTypeFromString(const std::string& text);

}  // namespace app
