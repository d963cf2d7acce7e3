#pragma once

#include <utility>
#include <variant>

#include "platform/foundation/coding/decoding_error.h"

namespace platform {

// What a decode answers: the value, or the failure that stopped it. Nothing is thrown.
template <typename T>
class Decoded {
 public:
  Decoded(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Decoded(DecodingError error) : state_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  // Only when ok().
  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }

  // Only when not ok().
  const DecodingError& error() const { return std::get<1>(state_); }

 private:
  std::variant<T, DecodingError> state_;
};

}  // namespace platform
