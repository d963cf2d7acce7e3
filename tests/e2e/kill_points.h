#pragma once

// What the walks that end the program at every change it makes to its files share: the settings
// that load the preload, and the points it numbered.
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace e2e {

// The program's points as the preload numbered them in `log`, one a line, the random part of a
// temporary copy's name left out.
inline std::vector<std::string> killPointsIn(const std::filesystem::path& log) {
  static const std::regex copyName("partial-[A-Za-z0-9]{6}");
  std::ifstream file(log);
  std::vector<std::string> points;
  for (std::string line; std::getline(file, line);) points.push_back(std::regex_replace(line, copyName, "partial-"));
  return points;
}

// The program's settings that load `preload`, number its file changes into `log` once the snapshot
// `arming` is taken, and end it at `point` (none: not at all).
inline std::vector<std::string> killAtFileChange(const std::string& preload, const std::filesystem::path& log,
                                                 const std::string& arming, std::optional<long> point) {
  std::vector<std::string> settings = {"LD_PRELOAD=" + preload, "KILL_AT_FILE_CHANGE_LOG=" + log.string(),
                                       "KILL_AT_FILE_CHANGE_ARM=" + arming};
  if (point) settings.push_back("KILL_AT_FILE_CHANGE_AT=" + std::to_string(*point));
  return settings;
}

}  // namespace e2e
