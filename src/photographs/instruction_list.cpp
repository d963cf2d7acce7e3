#include "src/photographs/instruction_list.h"

#include "platform/foundation/bundle.h"
#include "platform/foundation/coding/property_list_serialization.h"
#include "platform/foundation/log.h"

namespace app {

std::optional<nlohmann::json> loadInstructionList() {
  const auto data = platform::Bundle::main().data("InstructionsSetupData", "plist");
  if (!data) return std::nullopt;
  auto list = platform::PropertyListSerialization::propertyList(*data);
  if (!list || !list->is_array()) {
    platform::Log::warning("The photograph instructions cannot be read");
    return std::nullopt;
  }
  platform::Log::debug("Photograph instructions: " + std::to_string(list->size()) + " topics");
  return list;
}

const nlohmann::json* dictionaryAt(const nlohmann::json* array, int index) {
  if (!array || !array->is_array() || index < 0 || static_cast<std::size_t>(index) >= array->size()) return nullptr;
  const auto& element = (*array)[static_cast<std::size_t>(index)];
  return element.is_object() ? &element : nullptr;
}

const nlohmann::json* arrayAt(const nlohmann::json* array, int index) {
  if (!array || !array->is_array() || index < 0 || static_cast<std::size_t>(index) >= array->size()) return nullptr;
  const auto& element = (*array)[static_cast<std::size_t>(index)];
  return element.is_array() ? &element : nullptr;
}

const nlohmann::json* instructionTopic(const std::optional<nlohmann::json>& list, int index) {
  return list ? dictionaryAt(&*list, index) : nullptr;
}

std::optional<std::string> textMember(const nlohmann::json* dictionary, std::string_view key) {
  if (!dictionary || !dictionary->is_object()) return std::nullopt;
  const auto found = dictionary->find(key);
  if (found == dictionary->end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

std::optional<double> numberMember(const nlohmann::json* dictionary, std::string_view key) {
  if (!dictionary || !dictionary->is_object()) return std::nullopt;
  const auto found = dictionary->find(key);
  if (found == dictionary->end() || !found->is_number()) return std::nullopt;
  return found->get<double>();
}

int instructionTopicCount(const std::optional<nlohmann::json>& list) {
  return list ? static_cast<int>(list->size()) : 0;
}

}  // namespace app
