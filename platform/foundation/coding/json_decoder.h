/*
 * Turns JSON text or a parsed tree into a typed value by walking the tree along the fields the
 * type declares. Text and bytes are parsed first and handed on as an owned tree. decodeValue then
 * picks a reader by the member's type and recurses through arrays and objects down to the scalars.
 * A failing step sets error and returns false, and the levels it passes on the way out add their
 * key or index. The constness of Node runs through all the templates and decides whether texts are
 * copied or moved.
 */
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/foundation/coding/codable.h"
#include "platform/foundation/coding/decoded.h"
#include "platform/foundation/coding/decoding_error.h"
#include "platform/foundation/coding/json_serialization.h"
#include "platform/foundation/data.h"

namespace platform {

// The strict decoder: exact keys (unknown keys are ignored), no conversion between JSON types,
// null counts as absent (so a null under a required key is reported as missing), whole numbers
// only for integers, any number for doubles. One failure anywhere fails the whole value.
class JSONDecoder {
 public:
  template <typename T>
  static Decoded<T> decode(std::string_view text);
  template <typename T>
  static Decoded<T> decode(const Data& data);
  // An lvalue tree is read as it is; a tree handed over as an rvalue is taken apart while it
  // is read, which keeps the memory peak of a large reply near that of the tree alone.
  template <typename T, typename Tree>
  requires std::same_as<std::remove_cvref_t<Tree>, nlohmann::json>
  static Decoded<T> decode(Tree&& tree);
};

namespace coding_detail {

// `Value` with the constness of the tree being read.
template <typename Node, typename Value>
using Like = std::conditional_t<std::is_const_v<Node>, const Value, Value>;

// Reading a tree we own moves its texts and values out instead of copying them.
template <typename Node, typename Value>
constexpr decltype(auto) take(Value& value) {
  // Both branches hand back a reference, so nothing moves until the caller assigns it. After that,
  // an owned node is left in a moved-from state and must not be read again.
  if constexpr (std::is_const_v<Node>) {
    return std::as_const(value);
  } else {
    return std::move(value);
  }
}

DecodingError keyNotFound(std::string_view key);
DecodingError valueNotFound(std::string_view expected);
DecodingError typeMismatch(std::string_view expected, const nlohmann::json& found);

// Whatever returns false must have set error first, because the callers dereference it without a
// check.
bool decodeScalar(const nlohmann::json& node, std::int64_t& out, std::optional<DecodingError>& error);
bool decodeScalar(const nlohmann::json& node, double& out, std::optional<DecodingError>& error);
bool decodeScalar(const nlohmann::json& node, bool& out, std::optional<DecodingError>& error);

template <typename T>
constexpr std::string_view typeName() {
  // An optional goes by the name of what it holds, so a failure speaks of "String" and not of an
  // optional.
  if constexpr (isOptional<T>) {
    return typeName<typename T::value_type>();
  } else if constexpr (isVector<T>) {
    return "Array";
  } else if constexpr (Codable<T>) {
    return codingModelOf<T>.name;
  } else if constexpr (std::is_same_v<T, std::string>) {
    return "String";
  } else if constexpr (std::is_same_v<T, nlohmann::json>) {
    return "JSON value";
  } else if constexpr (std::is_same_v<T, std::int64_t>) {
    return "Int64";
  } else if constexpr (std::is_same_v<T, double>) {
    return "Double";
  } else {
    static_assert(std::is_same_v<T, bool>, "not a decodable member type");
    return "Bool";
  }
}

// Declared ahead because arrays and fields recurse into it. After a failure out may be half
// filled.
template <typename Node, typename T>
bool decodeValue(Node& node, T& out, std::optional<DecodingError>& error);

template <typename Node, typename T>
bool decodeArray(Node& node, std::vector<T>& out, std::optional<DecodingError>& error) {
  if (!node.is_array()) {
    error = typeMismatch("Array", node);
    return false;
  }
  // Like adds const for a borrowed tree, because get_ref on a const node gives only const
  // references.
  auto& elements = node.template get_ref<Like<Node, nlohmann::json::array_t>&>();
  out.clear();
  out.reserve(elements.size());
  for (std::size_t index = 0; index < elements.size(); ++index) {
    // Decoded into a local first, which also serves vector<bool>, whose elements cannot be bound
    // to a bool reference.
    T element{};
    if (!decodeValue(elements[index], element, error)) {
      // A fourth element that failed at "taskStatus" now has the path "[3].taskStatus".
      error->prependIndex(index);
      return false;
    }
    out.push_back(std::move(element));
    // Frees the subtree of an owned element as soon as it is read. Setting it to null instead of
    // erasing it keeps the size and the indices steady for the loop.
    if constexpr (!std::is_const_v<Node>) elements[index] = nullptr;
  }
  return true;
}

template <typename Node, typename T, typename Owner, typename Member>
bool decodeField(Node& object, T& out, const CodingField<Owner, Member>& field,
                 std::optional<DecodingError>& error) {
  Member& member = out.*field.member;
  auto found = object.find(field.key);
  if (found == object.end()) {
    // Only an optional member may be left out. A required vector without its key fails as well; it
    // does not come out empty.
    if constexpr (isOptional<Member>) {
      member.reset();
      return true;
    } else {
      error = keyNotFound(field.key);
      // The path names the missing member itself: without "id" at the root, the debug text starts
      // "keyNotFound at id".
      error->prependKey(field.key);
      return false;
    }
  }
  if (decodeValue(*found, member, error)) return true;
  error->prependKey(field.key);
  return false;
}

template <typename Node, Codable T>
bool decodeObject(Node& node, T& out, std::optional<DecodingError>& error) {
  constexpr const auto& model = codingModelOf<T>;
  if (!node.is_object()) {
    error = typeMismatch(model.name, node);
    return false;
  }
  // The fold reads the fields in declared order and stops at the first failure, so one failure is
  // reported even when several fields are wrong.
  return std::apply([&](const auto&... field) { return (decodeField(node, out, field, error) && ...); },
                    model.fields);
}

template <typename Node, typename T>
bool decodeValue(Node& node, T& out, std::optional<DecodingError>& error) {
  if constexpr (isOptional<T>) {
    // Tested before the general null check below, which would otherwise refuse a null under an
    // optional.
    if (node.is_null()) {
      out.reset();
      return true;
    }
    return decodeValue(node, out.emplace(), error);
  } else if constexpr (CustomCodable<T>) {
    // A custom type comes before the null check, so its velmDecode meets null itself. It gets a
    // const view even of an owned tree, and must set error when it returns false.
    return velmDecode(std::as_const(node), out, error);
  } else {
    // This holds for a raw JSON member too: a required one refuses null, and an optional one comes
    // out absent.
    if (node.is_null()) {
      error = valueNotFound(typeName<T>());
      return false;
    }
    if constexpr (isVector<T>) {
      return decodeArray(node, out, error);
    } else if constexpr (Codable<T>) {
      return decodeObject(node, out, error);
    } else if constexpr (std::is_same_v<T, nlohmann::json>) {
      out = take<Node>(node);
      return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (!node.is_string()) {
        error = typeMismatch("String", node);
        return false;
      }
      out = take<Node>(node.template get_ref<Like<Node, std::string>&>());
      return true;
    } else {
      return decodeScalar(node, out, error);
    }
  }
}

}  // namespace coding_detail

template <typename T>
Decoded<T> JSONDecoder::decode(std::string_view text) {
  // Fragments are allowed so that T may be a scalar: the text "true" decodes as a bool. If T is an
  // object, the same text fails later as a typeMismatch.
  auto tree = JSONSerialization::jsonObject(text, JSONSerialization::ReadingOptions::fragmentsAllowed);
  if (!tree) return tree.error();
  // Moving the tree out passes an rvalue, which selects the overload's branch that takes the tree
  // apart.
  return decode<T>(std::move(tree).value());
}

template <typename T>
Decoded<T> JSONDecoder::decode(const Data& data) {
  return decode<T>(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

template <typename T, typename Tree>
requires std::same_as<std::remove_cvref_t<Tree>, nlohmann::json> Decoded<T> JSONDecoder::decode(Tree&& tree) {
  T value{};
  std::optional<DecodingError> error;
  bool decoded = false;
  // Tree is deduced as a reference for any lvalue, const or not, and the const view keeps the
  // caller's tree intact.
  if constexpr (std::is_lvalue_reference_v<Tree>) {
    decoded = coding_detail::decodeValue(std::as_const(tree), value, error);
  } else {
    decoded = coding_detail::decodeValue(tree, value, error);
  }
  // On failure the half-filled value is dropped, and error is set by the rule the readers keep.
  if (!decoded) return std::move(*error);
  return value;
}

}  // namespace platform
