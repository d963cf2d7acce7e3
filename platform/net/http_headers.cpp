/*
 * Keeps header fields in a flat list searched from the front, so order and repeats survive.
 * Lookup, replacement and removal match names through headerNamesEqual, while add appends without
 * comparing.
 */
#include "platform/net/http_headers.h"

#include <algorithm>
#include <cctype>

namespace platform {

bool headerNamesEqual(std::string_view a, std::string_view b) {
  // Names of different lengths are unequal. Taking unsigned char keeps bytes above 127 from
  // reaching std::tolower as negative values, which is undefined.
  return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) {
    return std::tolower(x) == std::tolower(y);
  });
}

void HTTPHeaders::add(std::string name, std::string value) {
  fields_.emplace_back(std::move(name), std::move(value));
}

void HTTPHeaders::set(std::string_view name, std::string value) {
  auto first = std::ranges::find_if(fields_, [&](const Field& f) { return headerNamesEqual(f.first, name); });
  if (first == fields_.end()) {
    fields_.emplace_back(std::string(name), std::move(value));
    return;
  }
  // The stored name keeps its spelling: setting "a" to 9 in A:1, B:2, a:3 leaves A:9, B:2.
  first->second = std::move(value);
  const auto sameName = [&](const Field& f) { return headerNamesEqual(f.first, name); };
  fields_.erase(std::remove_if(first + 1, fields_.end(), sameName), fields_.end());
}

void HTTPHeaders::remove(std::string_view name) {
  std::erase_if(fields_, [&](const Field& f) { return headerNamesEqual(f.first, name); });
}

std::optional<std::string> HTTPHeaders::value(std::string_view name) const {
  for (const auto& [fieldName, fieldValue] : fields_) {
    if (headerNamesEqual(fieldName, name)) return fieldValue;
  }
  return std::nullopt;
}

}  // namespace platform
