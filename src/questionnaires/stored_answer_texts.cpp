/*
 * Reads two stored forms of an answer: a JSON object of texts and a comma-joined id list.
 */
#include "src/questionnaires/stored_answer_texts.h"

#include <nlohmann/json.hpp>

namespace app {

std::map<std::string, std::string> storedOtherTexts(const std::string& choiceDescription) {
  // With exceptions off, malformed text yields a discarded value, which fails the object check
  // below.
  const nlohmann::json parsed = nlohmann::json::parse(choiceDescription, nullptr, false);
  if (!parsed.is_object()) return {};
  std::map<std::string, std::string> texts;
  for (const auto& [key, value] : parsed.items()) {
    if (!value.is_string()) return {};
    texts[key] = value.get<std::string>();
  }
  return texts;
}

bool isListedChoice(const std::string& chosenIds, const std::string& id) {
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = chosenIds.find(',', start);
    // Compares whole ids: in "12,3", id "1" doesn't match "12".
    if (chosenIds.compare(start, comma == std::string::npos ? std::string::npos : comma - start, id) == 0) return true;
    if (comma == std::string::npos) return false;
    start = comma + 1;
  }
}

}  // namespace app
