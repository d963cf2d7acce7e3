#pragma once

#include <nlohmann/json.hpp>
#include <optional>

#include "platform/foundation/date.h"

namespace platform {

// The document store's time-stamp type, as a field value: an object {"__timestamp": seconds since
// 1970}, so that it differs from any number or text a writer stores.
struct Timestamp {
  static nlohmann::json value(Date date);
  // The date of a time-stamp value; none for any other value.
  static std::optional<Date> date(const nlohmann::json& value);
};

// Values the store fills in itself when it receives a write.
struct FieldValue {
  // Becomes the time the store received the write. Until then the writer's own snapshots show
  // the field as null (a pending time stamp).
  static nlohmann::json serverTimestamp();
  static bool isServerTimestamp(const nlohmann::json& value);
};

}  // namespace platform
