#pragma once

#include <concepts>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/foundation/data.h"
#include "platform/foundation/date.h"

namespace platform {

// A value the preferences store holds: a Bool, an integer, a double, a text, bytes, a date, or an
// array or dictionary of such values. Bool and integer stay distinct, so a reader can tell a
// stored `true` from a stored 1.
class PropertyValue {
 public:
  using Array = std::vector<PropertyValue>;
  using Dictionary = std::map<std::string, PropertyValue>;
  using Storage =
      std::variant<bool, std::int64_t, double, std::string, Data, Date, Array, Dictionary>;

  PropertyValue(bool value) : storage_(value) {}
  template <std::integral T>
    requires(!std::same_as<T, bool>)
  PropertyValue(T value) : storage_(static_cast<std::int64_t>(value)) {}
  template <std::floating_point T>
  PropertyValue(T value) : storage_(static_cast<double>(value)) {}
  // Spelled out so that a literal text is not taken for a Bool.
  PropertyValue(const char* text) : storage_(std::string(text)) {}
  PropertyValue(std::string_view text) : storage_(std::string(text)) {}
  PropertyValue(std::string text) : storage_(std::move(text)) {}
  PropertyValue(Data bytes) : storage_(std::move(bytes)) {}
  PropertyValue(Date date) : storage_(date) {}
  PropertyValue(Array array) : storage_(std::move(array)) {}
  PropertyValue(Dictionary dictionary) : storage_(std::move(dictionary)) {}

  // The value when it holds a T (bool, std::int64_t, double, std::string, Data, Date, Array,
  // Dictionary), else nullptr.
  template <typename T>
  const T* as() const {
    return std::get_if<T>(&storage_);
  }
  template <typename T>
  bool is() const {
    return std::holds_alternative<T>(storage_);
  }
  const Storage& storage() const { return storage_; }

  bool operator==(const PropertyValue&) const = default;

 private:
  Storage storage_;
};

}  // namespace platform
