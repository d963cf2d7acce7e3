#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace app {

// The photograph instructions of the app's resources ("InstructionsSetupData.plist"): an array of
// topics, each a dictionary with "Title", "Description", "Image", "Height", "Full_Description",
// "Time" and "Steps" (pages of step dictionaries).

// The root array; none when the resource is missing, unreadable or not an array.
std::optional<nlohmann::json> loadInstructionList();

// Element `index` of `list` when it is a dictionary, else null; never reads past the end.
const nlohmann::json* instructionTopic(const std::optional<nlohmann::json>& list, int index);
// Element `index` of an array node when it is a dictionary, else null.
const nlohmann::json* dictionaryAt(const nlohmann::json* array, int index);
// Element `index` of an array node when it is an array, else null.
const nlohmann::json* arrayAt(const nlohmann::json* array, int index);
// The member when it is a text.
std::optional<std::string> textMember(const nlohmann::json* dictionary, std::string_view key);
// The member when it is a number.
std::optional<double> numberMember(const nlohmann::json* dictionary, std::string_view key);
// The number of elements of `list`, 0 when absent.
int instructionTopicCount(const std::optional<nlohmann::json>& list);

}  // namespace app
