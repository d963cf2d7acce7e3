// The property-list reader on any text: a JSON value within the nesting bound, or none.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/support/harness.h"
#include "platform/foundation/coding/json_serialization.h"
#include "platform/foundation/coding/property_list_serialization.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto list = platform::PropertyListSerialization::propertyList(velm_fuzz::textOf(data, size));
  if (!list) return 0;
  // What it answers reads back as JSON, so its nesting is within the one bound.
  const std::string written = list->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  velm_fuzz::require(bool(platform::JSONSerialization::jsonObject(written,
                                                                  platform::JSONSerialization::ReadingOptions::fragmentsAllowed)),
                     "a property list reads back within the nesting bound");
  return 0;
}
