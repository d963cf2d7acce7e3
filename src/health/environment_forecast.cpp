/*
 * Reads the first day of a forecast reply into two forms at once: ordered rows of name and text,
 * and a map of named texts for the record. environmentRecord then completes a copy of that map
 * with the ids and the day. Absent parts of the day become empty text or 0; only a reply without a
 * first day object gives no forecast.
 */
#include "src/health/environment_forecast.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cctype>
#include <cmath>

namespace app {
namespace {

using nlohmann::json;

// Lookups can be chained, since a missing key or a value that is no object gives a shared null
// instead of throwing. The result is a reference into the object passed, which must outlive it.
const json& member(const json& object, const char* key) {
  static const json none;
  if (!object.is_object()) return none;
  const auto found = object.find(key);
  return found == object.end() ? none : *found;
}

// An entry's "Value" as a whole number: its fraction dropped, 0 when it is not a number.
std::int64_t integerValue(const json& value) {
  if (!value.is_number()) return 0;
  const double number = value.get<double>();
  if (!std::isfinite(number) || std::fabs(number) >= 9.2e18) return 0;
  return static_cast<std::int64_t>(std::trunc(number));
}

std::string lowerCase(std::string text) {
  // The character is taken as unsigned because std::tolower is undefined for negative values other
  // than EOF.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The record member of each air-and-pollen name, lower-cased.
constexpr std::array<std::pair<const char*, const char*>, 6> recordMembersByName{{
    {"airquality", "airQuality"}, {"grass", "grass"}, {"mold", "mold"},
    {"ragweed", "ragweed"},       {"tree", "tree"},   {"uvindex", "uvIndex"},
}};

}  // namespace

std::string jsonTextForm(const json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
  if (value.is_number_integer()) return value.dump();
  if (value.is_number_float()) {
    const double number = value.get<double>();
    // A float without a fraction is written as an integer, so 72.0 gives "72" while 72.5 stays
    // "72.5". The size limit keeps the cast within 64 bits.
    if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 9.2e18) {
      return std::to_string(static_cast<std::int64_t>(number));
    }
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, number).ptr;
    return std::string(text, end);
  }
  // Null becomes empty text here, where dump() would write "null".
  if (value.is_null()) return "";
  return value.dump();
}

std::string coordinateText(double value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  std::string shortest(text, end);
  // A whole number gets a decimal part, "12" becoming "12.0". The letters searched for leave
  // exponents, "inf" and "nan" as they are.
  if (shortest.find_first_of(".eni") == std::string::npos) shortest += ".0";
  return shortest;
}

std::optional<EnvironmentForecast> readForecast(const json& reply) {
  const json& forecasts = member(reply, "DailyForecasts");
  if (!forecasts.is_array() || forecasts.empty() || !forecasts.front().is_object()) return std::nullopt;
  const json& first = forecasts.front();
  EnvironmentForecast forecast;
  const json& minimum = member(member(first, "Temperature"), "Minimum");
  const json& maximum = member(member(first, "Temperature"), "Maximum");
  const auto value = [](const json& bound) { return jsonTextForm(member(bound, "Value")); };
  const auto unit = [](const json& bound) { return jsonTextForm(member(bound, "Unit")); };
  // Bounds of 54 F and 71 F read "54 F to 71 F" in the row, while the record members below join
  // value and unit as "54F".
  forecast.rows.emplace_back("Temperature",
                             value(minimum) + " " + unit(minimum) + " to " + value(maximum) + " " + unit(maximum));
  // operator[] on a const object requires the key to exist, so contains() has to come first.
  if (first.contains("UVIndex")) {
    forecast.rows.emplace_back("UVIndex", std::to_string(integerValue(first["UVIndex"])));
  }
  forecast.recordMembers = {{"minTemp", value(minimum) + unit(minimum)},
                            {"maxTemp", value(maximum) + unit(maximum)},
                            {"dateTime", first.contains("Date") ? jsonTextForm(first["Date"]) : "0"}};
  // All six members start empty, so the record has each key even when the list is missing or lacks
  // an entry.
  for (const auto& [name, key] : recordMembersByName) forecast.recordMembers[key] = "";
  const json& entries = member(first, "AirAndPollen");
  if (!entries.is_array()) return forecast;
  for (const auto& entry : entries) {
    const std::string name = jsonTextForm(member(entry, "Name"));
    const std::string shown = std::to_string(integerValue(member(entry, "Value")));
    // A repeated name replaces the text of its row and keeps its place, so a "UVIndex" entry
    // overwrites the row added above. This match is exact, while the one for the record ignores
    // case.
    auto row = std::find_if(forecast.rows.begin(), forecast.rows.end(), [&](const auto& r) { return r.first == name; });
    if (row != forecast.rows.end()) {
      row->second = shown;
    } else {
      forecast.rows.emplace_back(name, shown);
    }
    for (const auto& [lowerName, key] : recordMembersByName) {
      if (lowerCase(name) == lowerName) forecast.recordMembers[key] = shown;
    }
  }
  return forecast;
}

std::map<std::string, std::string> environmentRecord(const EnvironmentForecast& forecast, const std::string& patientId,
                                                     const std::string& studyId, const std::string& today) {
  auto record = forecast.recordMembers;
  record["patientId"] = patientId;
  record["studyId"] = studyId;
  record["date"] = today;
  return record;
}

}  // namespace app
