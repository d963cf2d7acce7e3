/*
 * Builds and recognises one-key JSON objects that mark a field as a time, or as a time for the
 * store to fill in.
 */
#include "platform/cloud/timestamp.h"

namespace platform {

namespace {
constexpr const char* timestampKey = "__timestamp";
constexpr const char* serverTimestampKey = "__serverTimestamp";
}  // namespace

nlohmann::json Timestamp::value(Date date) { return {{timestampKey, date.timeIntervalSince1970()}}; }

std::optional<Date> Timestamp::date(const nlohmann::json& value) {
  // The size test keeps an object that has this key among others from being read as a date.
  if (!value.is_object() || value.size() != 1) return std::nullopt;
  const auto seconds = value.find(timestampKey);
  if (seconds == value.end() || !seconds->is_number()) return std::nullopt;
  return Date(seconds->get<double>());
}

nlohmann::json FieldValue::serverTimestamp() { return {{serverTimestampKey, true}}; }

bool FieldValue::isServerTimestamp(const nlohmann::json& value) {
  return value.is_object() && value.size() == 1 && value.contains(serverTimestampKey);
}

}  // namespace platform
