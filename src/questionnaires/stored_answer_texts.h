#pragma once

#include <map>
#include <string>

namespace app {

// The "other" texts of a stored answer, by choice id: the JSON text of an object of texts. Text
// that is not such an object holds none.
std::map<std::string, std::string> storedOtherTexts(const std::string& choiceDescription);

// Whether the stored chosen choices (ids joined by ",") list the choice id.
bool isListedChoice(const std::string& chosenIds, const std::string& id);

}  // namespace app
