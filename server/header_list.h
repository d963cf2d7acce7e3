#pragma once

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

namespace study_server {

// Whether two header names or tokens are the same, whatever their case.
inline bool sameName(std::string_view one, std::string_view other) {
  return std::equal(one.begin(), one.end(), other.begin(), other.end(),
                    [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
}

// `text` without the blanks and tabs around it.
inline std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A header value's list entries (RFC 9110's #rule), left to right as the commas part them, each
// without the blanks and tabs around it; an empty entry stays, as an empty view.
inline std::vector<std::string_view> headerListEntries(std::string_view value) {
  std::vector<std::string_view> entries;
  for (std::size_t start = 0;;) {
    const std::size_t comma = value.find(',', start);
    entries.push_back(
        trimmed(value.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start)));
    if (comma == std::string_view::npos) return entries;
    start = comma + 1;
  }
}

}  // namespace study_server
