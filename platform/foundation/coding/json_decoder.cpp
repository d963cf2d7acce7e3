/*
 * Holds the parts of decoding that need no templates: the wording of failures and the conversions
 * of numbers and Booleans. Each decodeScalar either writes out and returns true, or fills error,
 * leaves out untouched and returns false. The failures made here carry no path, since only the
 * calling templates know the key or index.
 */
#include "platform/foundation/coding/json_decoder.h"

#include <cmath>
#include <limits>

namespace platform::coding_detail {
namespace {

std::string_view describe(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return "a Boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
      return "a number";
    case nlohmann::json::value_t::string:
      return "a string";
    case nlohmann::json::value_t::array:
      return "an array";
    case nlohmann::json::value_t::object:
      return "an object";
    case nlohmann::json::value_t::binary:
    case nlohmann::json::value_t::discarded:
      break;
  }
  return "a value that is not JSON";
}

// The number is written back from the tree, so a floating-point one shows as the double holds it,
// not as the text spelled it.
DecodingError doesNotFit(const nlohmann::json& number, std::string_view type) {
  return DecodingError(
      DecodingError::Kind::dataCorrupted,
      "Parsed JSON number <" + number.dump() + "> does not fit in " + std::string(type) + ".");
}

}  // namespace

DecodingError keyNotFound(std::string_view key) {
  return DecodingError(DecodingError::Kind::keyNotFound,
                       "No value associated with key \"" + std::string(key) + "\".");
}

DecodingError valueNotFound(std::string_view expected) {
  return DecodingError(DecodingError::Kind::valueNotFound,
                       "Expected " + std::string(expected) + " value but found null instead.");
}

DecodingError typeMismatch(std::string_view expected, const nlohmann::json& found) {
  return DecodingError(DecodingError::Kind::typeMismatch, "Expected to decode " + std::string(expected) +
                                                              " but found " + std::string(describe(found)) +
                                                              " instead.");
}

// The parser stores negative integers as signed, other integers as unsigned, and numbers with a
// fraction, an exponent or too many digits as doubles, so all three forms must be handled.
bool decodeScalar(const nlohmann::json& node, std::int64_t& out, std::optional<DecodingError>& error) {
  using Limits = std::numeric_limits<std::int64_t>;
  switch (node.type()) {
    case nlohmann::json::value_t::number_integer:
      out = node.get<std::int64_t>();
      return true;
    case nlohmann::json::value_t::number_unsigned:
      // Compared as unsigned before narrowing: 9223372036854775807 passes, while
      // 9223372036854775808 goes on to doesNotFit.
      if (node.get<std::uint64_t>() <= static_cast<std::uint64_t>(Limits::max())) {
        out = node.get<std::int64_t>();
        return true;
      }
      break;
    case nlohmann::json::value_t::number_float: {
      // 1.0 is a whole number. Both bounds are refused: 2^63 does not fit, and an integer just
      // below -2^63 was read as a double that rounds to -2^63 exactly.
      double bound = -static_cast<double>(Limits::min());
      double number = node.get<double>();
      // 1e3 gives 1000, while 1.5 fails the trunc test. The range must be checked before the cast,
      // because casting a double outside the range of the integer is undefined.
      if (std::trunc(number) == number && number > -bound && number < bound) {
        out = static_cast<std::int64_t>(number);
        return true;
      }
      break;
    }
    default:
      error = typeMismatch("Int64", node);
      return false;
  }
  error = doesNotFit(node, "Int64");
  return false;
}

bool decodeScalar(const nlohmann::json& node, double& out, std::optional<DecodingError>& error) {
  if (!node.is_number()) {
    error = typeMismatch("Double", node);
    return false;
  }
  // Integers are taken too; one beyond 2^53 in size may be rounded to a neighbouring double.
  out = node.get<double>();
  return true;
}

bool decodeScalar(const nlohmann::json& node, bool& out, std::optional<DecodingError>& error) {
  if (!node.is_boolean()) {
    error = typeMismatch("Bool", node);
    return false;
  }
  out = node.get<bool>();
  return true;
}

}  // namespace platform::coding_detail
