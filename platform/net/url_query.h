#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

using QueryParameters = std::vector<std::pair<std::string, std::string>>;

// Percent-encodes a name or value for a query: everything but RFC 3986's unreserved characters,
// so "+", "&", "=" and spaces arrive as the caller wrote them.
std::string percentEncodedQueryComponent(std::string_view text);
// The text with every "%XX" turned back into its byte; none when a "%" is not followed by two
// hexadecimal digits or the bytes are not UTF-8.
std::optional<std::string> removingPercentEncoding(std::string_view text);
// `url` with the parameters appended to its query, in the order given.
std::string urlByAppendingQuery(std::string url, const QueryParameters& parameters);

}  // namespace platform
