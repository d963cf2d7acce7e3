#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app {

// One local day of health data; a field is absent when nothing contributed to it.
struct healthKitDataModel {
  std::optional<std::string> date;  // "yyyy-MM-dd"
  std::optional<std::int64_t> time;  // minutes in bed
  std::optional<std::int64_t> asleepTime;
  std::optional<double> stepsCount;
  std::optional<double> move;  // kilocalories
  std::optional<double> standHours;
  std::optional<double> excersice;  // minutes

  bool operator==(const healthKitDataModel&) const = default;
};

}  // namespace app
