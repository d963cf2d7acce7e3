#include "src/questionnaires/answer_words.h"

namespace app {

bool containsBlank(const std::string& text) { return text.find(' ') != std::string::npos; }

std::vector<std::string> blankSeparatedWords(const std::string& text) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (true) {
    const std::size_t blank = text.find(' ', start);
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
  if (word.empty()) return text;
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at)) {
    text.erase(at, word.size());
  }
  return text;
}

std::string valueWithUnit(const std::string& value, const std::string& unit) { return wordAt(value, 1) + " " + unit; }

}  // namespace app
