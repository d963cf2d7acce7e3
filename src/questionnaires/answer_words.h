#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace app {

// The stored and composed answers of the questionnaires are words joined by single blanks, and
// an empty word is kept: "2 times every  week" has "week" as its fifth word.

bool containsBlank(const std::string& text);
std::vector<std::string> blankSeparatedWords(const std::string& text);
// Word `n`, counted from 1; the empty text when the text has fewer words.
std::string wordAt(const std::string& text, std::size_t n);
// The text without any occurrence of `word`; an empty word removes nothing.
std::string removingEveryOccurrence(std::string text, const std::string& word);
// A typed value with its picked unit, "10 milligram(mg)": of a value typed with a blank only the
// first word is kept, so "10 mg" does not post the number with stray blanks.
std::string valueWithUnit(const std::string& value, const std::string& unit);

// What a value-and-unit row answers: from a stored "150 lbs" it takes the unit and answers
// nothing; from a unit picked on this visit (standing in the stored answer without a blank) it
// answers the typed value, a blank and the unit. `unitRequired` answers nothing while no unit is
// picked.
std::optional<std::string> valueRowAnswer(const std::string& stored, const std::string& typed, std::string& unit,
                                          bool unitRequired);
// Whether a frequency row shows an answer: a stored "2 times every 1 week" (whose unit it takes)
// or a unit picked on this visit.
bool frequencyRowAnswered(const std::string& stored, std::string& unit);

}  // namespace app
