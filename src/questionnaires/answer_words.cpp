/*
 * Splits, edits and composes answers made of words separated by single blanks. The row functions
 * use a blank as the sign of a complete stored answer and may write the unit they find back to the
 * caller.
 */
#include "src/questionnaires/answer_words.h"

namespace app {

bool containsBlank(const std::string& text) { return text.find(' ') != std::string::npos; }

std::vector<std::string> blankSeparatedWords(const std::string& text) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (true) {
    const std::size_t blank = text.find(' ', start);
    // "a  b" gives "a", "" and "b", and an empty text gives one empty word, so the result is never
    // empty.
    words.push_back(text.substr(start, blank == std::string::npos ? std::string::npos : blank - start));
    if (blank == std::string::npos) return words;
    start = blank + 1;
  }
}

std::string wordAt(const std::string& text, std::size_t n) {
  const std::vector<std::string> words = blankSeparatedWords(text);
  return n >= 1 && n <= words.size() ? words[n - 1] : std::string();
}

std::string removingEveryOccurrence(std::string text, const std::string& word) {
  // An empty word is found at every position and erases nothing, so the loop below would not end.
  if (word.empty()) return text;
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at)) {
    text.erase(at, word.size());
  }
  return text;
}

std::string valueWithUnit(const std::string& value, const std::string& unit) { return wordAt(value, 1) + " " + unit; }

std::optional<std::string> valueRowAnswer(const std::string& stored, const std::string& typed, std::string& unit,
                                          bool unitRequired) {
  if (stored.empty() || (!containsBlank(stored) && unitRequired && unit.empty())) return std::nullopt;
  if (containsBlank(stored)) {
    unit = wordAt(stored, 2);
    return std::nullopt;
  }
  return typed + " " + unit;
}

bool frequencyRowAnswered(const std::string& stored, std::string& unit) {
  if (stored.empty()) return false;
  if (containsBlank(stored)) {
    // A stored text with fewer than five words still counts as answered but leaves the caller's
    // unit alone.
    if (const std::string storedUnit = wordAt(stored, 5); !storedUnit.empty()) unit = storedUnit;
    return true;
  }
  return !unit.empty();
}

}  // namespace app
