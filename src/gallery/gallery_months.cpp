#include "src/gallery/gallery_months.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>

#include "src/components/medicine_filter.h"

namespace app {

std::optional<long long> wholeNumber(const std::string& key) {
  long long value = 0;
  const char* end = key.data() + key.size();
  auto [stop, error] = std::from_chars(key.data(), end, value);
  if (key.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

namespace {

// Found in a tree that is no object too: it has no "data".
std::optional<MonthStatuses> statusesIn(const nlohmann::json& reply) {
  const auto data = reply.find("data");
  if (data == reply.end() || !data->is_object()) return std::nullopt;
  MonthStatuses statuses;
  for (const auto& [key, value] : data->items()) {
    if (!value.is_string()) return std::nullopt;
    statuses[key] = value.get<std::string>();
  }
  return statuses;
}

}  // namespace

std::optional<MonthStatuses> readMonthStatuses(const platform::Data& reply) {
  const auto json = nlohmann::json::parse(reply.begin(), reply.end(), nullptr, false);
  if (json.is_discarded() || !json.is_object()) return std::nullopt;
  return statusesIn(json).value_or(MonthStatuses{});
}

std::optional<MonthStatuses> listedMonthStatuses(const platform::Data& reply) {
  return statusesIn(nlohmann::json::parse(reply.begin(), reply.end(), nullptr, false));
}

std::vector<std::string> orderedMonthKeys(const MonthStatuses& statuses) {
  std::vector<std::string> keys;
  for (const auto& entry : statuses) keys.push_back(entry.first);
  std::stable_sort(keys.begin(), keys.end(), [](const std::string& left, const std::string& right) {
    const auto a = wholeNumber(left);
    const auto b = wholeNumber(right);
    if (a && b) return *a < *b;
    return a.has_value() && !b.has_value();
  });
  return keys;
}

bool isPendingStatus(const std::string& status) { return lowercased(status) == "pending"; }

}  // namespace app
