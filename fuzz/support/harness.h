#pragma once

// What the harnesses share. A harness is one file in fuzz/ that defines the libFuzzer entry
// point `LLVMFuzzerTestOneInput`; the fuzz preset links it with libFuzzer, the other presets with
// the replay test (tests/fuzz), which feeds it the seeds and the stored reproducers.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/foundation/app_folders.h"
#include "platform/foundation/log.h"

namespace velm_fuzz {

// Stops the run with a core dump and a line naming the broken promise, so libFuzzer keeps the
// input as a crash.
inline void require(bool holds, const char* promise) {
  if (holds) return;
  std::fprintf(stderr, "harness check failed: %s\n", promise);
  std::abort();
}

inline std::string_view textOf(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Quiet logs and a data root of the process's own, removed when the process ends: the stores'
// readers then read files the harness wrote, and millions of runs print nothing.
class Sandbox {
 public:
  static Sandbox& shared() {
    static Sandbox sandbox;
    return sandbox;
  }

  // Makes `bytes` the one file of the stand-in's private stores, dropping what earlier runs left
  // (a store sets each unreadable file aside under a new name, and some keep folders).
  void writeLibraryFile(const char* name, std::string_view bytes) const {
    for (const auto& entry : std::filesystem::directory_iterator(library_)) std::filesystem::remove_all(entry.path());
    std::ofstream file(library_ / name, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    require(file.good(), "the harness can write its scratch file");
  }

  // Makes `bytes` the file at `relative` under the data root, making its folder when needed.
  void writeFile(const std::filesystem::path& relative, std::string_view bytes) const {
    std::filesystem::create_directories((root_ / relative).parent_path());
    std::ofstream file(root_ / relative, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    require(file.good(), "the harness can write its scratch file");
  }
  const std::filesystem::path& root() const { return root_; }

  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

 private:
  Sandbox() {
    platform::Log::setSink([](platform::Log::Level, std::string_view) {});
    std::string pattern = (std::filesystem::temp_directory_path() / "velm-fuzz-XXXXXX").string();
    require(mkdtemp(pattern.data()) != nullptr, "a scratch data root can be made");
    root_ = pattern;
    platform::AppFolders::setDataRoot(root_);
    library_ = platform::AppFolders::library();
  }
  ~Sandbox() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  std::filesystem::path root_;
  std::filesystem::path library_;
};

}  // namespace velm_fuzz
