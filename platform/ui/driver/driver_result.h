#pragma once

#include <string>
#include <utility>
#include <variant>

namespace platform {

// Why a user could not do what the driver was asked; a value, never a crash.
struct DriverError {
  std::string message;
};

// A driver step's value, or the reason it could not be carried out.
template <class T = std::monostate>
class DriverResult {
 public:
  // Implicit, so a step returns its value or its error as they are.
  DriverResult(T value) : outcome_(std::move(value)) {}
  DriverResult(DriverError error) : outcome_(std::move(error)) {}

  bool ok() const { return std::holds_alternative<T>(outcome_); }
  explicit operator bool() const { return ok(); }
  const T& value() const { return std::get<T>(outcome_); }
  const T& operator*() const { return value(); }
  const T* operator->() const { return &value(); }
  // Empty when the step succeeded.
  std::string error() const { return ok() ? std::string() : std::get<DriverError>(outcome_).message; }

 private:
  std::variant<T, DriverError> outcome_;
};

using DriverStatus = DriverResult<>;

inline DriverStatus driverDone() { return std::monostate{}; }

}  // namespace platform
