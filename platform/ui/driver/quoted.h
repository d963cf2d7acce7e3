#pragma once

#include <string>
#include <string_view>

namespace platform {

// A text as the driver's messages and the screen outline show it: in double quotes.
inline std::string inQuotes(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted.push_back('"');
  quoted.append(text);
  quoted.push_back('"');
  return quoted;
}

// What a driver query names, for its messages: "with identifier "x"" for "#x", else "showing "x"".
inline std::string describeQuery(std::string_view query) {
  if (query.starts_with('#')) return "with identifier " + inQuotes(query.substr(1));
  return "showing " + inQuotes(query);
}

}  // namespace platform
