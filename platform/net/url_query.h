#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

using QueryParameters = std::vector<std::pair<std::string, std::string>>;

// Percent-encodes a name or value for a query: everything but RFC 3986's unreserved characters,
// so "+", "&", "=" and spaces arrive as the caller wrote them.
std::string percentEncodedQueryComponent(std::string_view text);
// `url` with the parameters appended to its query, in the order given.
std::string urlByAppendingQuery(std::string url, const QueryParameters& parameters);

}  // namespace platform
