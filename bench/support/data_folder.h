#pragma once

#include <filesystem>
#include <random>
#include <string>

namespace bench_support {

// A fresh folder under the temporary folder, for a data root of its own; removed at the end.
class DataFolder {
 public:
  explicit DataFolder(const std::string& name) {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() / ("velm-bench-" + name + "-" + std::to_string(random()));
    std::filesystem::create_directories(path_);
  }
  ~DataFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A photograph's worth of bytes that do not compress, as PNG data of a camera picture would not.
inline std::vector<std::uint8_t> photographBytes(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  std::uint32_t seed = 99;
  for (auto& byte : bytes) {
    seed = seed * 1664525u + 1013904223u;
    byte = static_cast<std::uint8_t>(seed >> 24);
  }
  return bytes;
}

}  // namespace bench_support
