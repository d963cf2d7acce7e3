#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

// A JSON value as the rows and the saved record write it: a text unchanged, a number in plain
// decimals without a fraction when whole, true and false, and the empty text for null.
std::string jsonTextForm(const nlohmann::json& value);
// A position's coordinate as the weather service reads it: the shortest decimal that reads back
// the same, whole numbers keeping ".0".
std::string coordinateText(double value);

// What one forecast reply gives: the rows (title and shown value, in reply order) and the
// forecast members of the saved record.
struct EnvironmentForecast {
  std::vector<std::pair<std::string, std::string>> rows;
  std::map<std::string, std::string> recordMembers;  // minTemp ... tree
};

// None when the reply has no first "DailyForecasts" object.
std::optional<EnvironmentForecast> readForecast(const nlohmann::json& reply);

// The twelve-member record saved to the back end.
std::map<std::string, std::string> environmentRecord(const EnvironmentForecast& forecast, const std::string& patientId,
                                                     const std::string& studyId, const std::string& today);

}  // namespace app
