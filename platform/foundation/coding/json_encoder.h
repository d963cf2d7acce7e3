/*
 * Builds an ordered JSON tree from a typed value, the counterpart of the decoder. encodeValue
 * picks the form by type and recurses through optionals, arrays and the declared fields of
 * objects. encodeField decides whether a member is written at all.
 */
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/foundation/coding/codable.h"

namespace platform {

// Writes a value with the keys of its declaration, in declared order. Absent optional members
// are left out; an absent optional inside an array is written as null.
class JSONEncoder {
 public:
  template <typename T>
  static nlohmann::ordered_json encode(const T& value);
};

namespace coding_detail {

template <typename T>
nlohmann::ordered_json encodeValue(const T& value);

template <typename Object, typename Owner, typename Member>
void encodeField(nlohmann::ordered_json& json, const Object& value, const CodingField<Owner, Member>& field) {
  const Member& member = value.*field.member;
  if constexpr (isOptional<Member>) {
    if (!member) return;
  }
  // emplace leaves an existing key alone, so if two fields shared a key the first would stand.
  json.emplace(std::string(field.key), encodeValue(member));
}

template <typename T>
nlohmann::ordered_json encodeValue(const T& value) {
  if constexpr (isOptional<T>) {
    // A default-made ordered_json is null. An absent member does not get this far, as encodeField
    // has already returned.
    return value ? encodeValue(*value) : nlohmann::ordered_json();
  } else if constexpr (isVector<T>) {
    auto json = nlohmann::ordered_json::array();
    // Naming the element type turns the proxy that vector<bool> may hand out into a plain bool.
    for (const auto& element : value) json.push_back(encodeValue<typename T::value_type>(element));
    return json;
  } else if constexpr (CustomCodable<T>) {
    // Tested before Codable, so a type that meets both concepts is written by its own velmEncode.
    return velmEncode(value);
  } else if constexpr (Codable<T>) {
    auto json = nlohmann::ordered_json::object();
    std::apply([&](const auto&... field) { (encodeField(json, value, field), ...); },
               codingModelOf<T>.fields);
    return json;
  } else {
    static_assert(std::is_same_v<T, nlohmann::json> || std::is_same_v<T, std::string> ||
                      std::is_same_v<T, std::int64_t> || std::is_same_v<T, double> || std::is_same_v<T, bool>,
                  "not an encodable member type");
    return nlohmann::ordered_json(value);
  }
}

}  // namespace coding_detail

template <typename T>
nlohmann::ordered_json JSONEncoder::encode(const T& value) {
  return coding_detail::encodeValue(value);
}

}  // namespace platform
