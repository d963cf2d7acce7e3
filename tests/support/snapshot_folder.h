#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace testing_support {

// Where a scripted session keeps the picture of a step, named after its subsystem and step
// ("signin-1-login.png"): the folder named by VELM_SNAPSHOT_DIR when set, so a reviewer can gather
// every screen in one place, else the test's own folder.
inline std::filesystem::path snapshotPath(const std::filesystem::path& testFolder, const std::string& name) {
  const char* gathered = std::getenv("VELM_SNAPSHOT_DIR");
  std::filesystem::path folder = gathered && *gathered ? std::filesystem::path(gathered) : testFolder;
  std::filesystem::create_directories(folder);
  return folder / (name + ".png");
}

}  // namespace testing_support
