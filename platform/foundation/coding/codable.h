#pragma once

#include <concepts>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/foundation/coding/decoding_error.h"

// How a model is read from and written to JSON, declared once next to the model, in its
// namespace:
//
//   struct WebError { std::int64_t code; std::string message; };
//   VELM_CODABLE(WebError, (code, "code"), (message, "message"));
//
// Members may be std::int64_t, double, bool, std::string, nlohmann::json (any JSON value),
// another codable model, a CustomCodable type (below), std::vector of any of these, or
// std::optional of any of these.
// std::optional members may be missing or null; every other member is required. Fields are
// written in the order declared here.
#define VELM_CODABLE(Type, ...)                                                    \
  constexpr auto velmCodingModel(const Type*) {                                    \
    using VelmCodingSelf = Type;                                                   \
    return ::platform::codingModel(                                                \
        #Type __VA_OPT__(, VELM_CODING_FOR_EACH(VELM_CODING_FIELD, __VA_ARGS__))); \
  }                                                                                \
  static_assert(::platform::Codable<Type>)

#define VELM_CODING_FIELD(pair) VELM_CODING_FIELD_OF pair
#define VELM_CODING_FIELD_OF(member, key) ::platform::codingField(key, &VelmCodingSelf::member)

// A preprocessor loop over any number of (member, "key") pairs (up to 256), without a
// hand-written macro per count.
#define VELM_CODING_PARENS ()
#define VELM_CODING_EXPAND(...) \
  VELM_CODING_EXPAND3(VELM_CODING_EXPAND3(VELM_CODING_EXPAND3(VELM_CODING_EXPAND3(__VA_ARGS__))))
#define VELM_CODING_EXPAND3(...) \
  VELM_CODING_EXPAND2(VELM_CODING_EXPAND2(VELM_CODING_EXPAND2(VELM_CODING_EXPAND2(__VA_ARGS__))))
#define VELM_CODING_EXPAND2(...) \
  VELM_CODING_EXPAND1(VELM_CODING_EXPAND1(VELM_CODING_EXPAND1(VELM_CODING_EXPAND1(__VA_ARGS__))))
#define VELM_CODING_EXPAND1(...) __VA_ARGS__
#define VELM_CODING_FOR_EACH(macro, ...) \
  __VA_OPT__(VELM_CODING_EXPAND(VELM_CODING_FOR_EACH_STEP(macro, __VA_ARGS__)))
#define VELM_CODING_FOR_EACH_STEP(macro, first, ...) \
  macro(first) __VA_OPT__(, VELM_CODING_FOR_EACH_AGAIN VELM_CODING_PARENS(macro, __VA_ARGS__))
#define VELM_CODING_FOR_EACH_AGAIN() VELM_CODING_FOR_EACH_STEP

namespace platform {

// One member of a model and its JSON key.
template <typename Owner, typename Member>
struct CodingField {
  std::string_view key;
  Member Owner::*member;
};

template <typename Owner, typename Member>
constexpr CodingField<Owner, Member> codingField(std::string_view key, Member Owner::*member) {
  return {key, member};
}

// A model's name, for failure texts, and its fields in declared order.
template <typename... Fields>
struct CodingModel {
  std::string_view name;
  std::tuple<Fields...> fields;
};

template <typename... Fields>
constexpr CodingModel<Fields...> codingModel(std::string_view name, Fields... fields) {
  return {name, std::tuple<Fields...>(fields...)};
}

// A model declared with VELM_CODABLE (found next to the model by argument-dependent lookup).
template <typename T>
concept Codable = requires(const T* model) {
  velmCodingModel(model);
};

// A member type with a coding of its own (a raw-text enumeration, a null placeholder), declared
// next to the type:
//   bool velmDecode(const nlohmann::json& node, T& out, std::optional<DecodingError>& error);
//   nlohmann::ordered_json velmEncode(const T& value);
// It is handed every value found under its key, null included, so it decides what null means.
template <typename T>
concept CustomCodable = requires(const nlohmann::json& node, T& out, std::optional<DecodingError>& error) {
  { velmDecode(node, out, error) } -> std::same_as<bool>;
  { velmEncode(std::as_const(out)) } -> std::same_as<nlohmann::ordered_json>;
};

template <Codable T>
inline constexpr auto codingModelOf = velmCodingModel(static_cast<const T*>(nullptr));

namespace coding_detail {

template <typename T>
inline constexpr bool isOptional = false;
template <typename T>
inline constexpr bool isOptional<std::optional<T>> = true;

template <typename T>
inline constexpr bool isVector = false;
template <typename T>
inline constexpr bool isVector<std::vector<T>> = true;

}  // namespace coding_detail

}  // namespace platform
