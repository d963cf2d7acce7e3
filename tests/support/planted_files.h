#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

namespace testing_support {

// What may stand at a store's name in place of its file.
enum class Planted { pipe, folder, link };

inline const char* nameOf(Planted kind) {
  return kind == Planted::pipe ? "a pipe" : kind == Planted::folder ? "a folder" : "a link to a file";
}

// Puts `kind` at `at`; a link leads to a sibling file holding "{}".
inline void plant(Planted kind, const std::filesystem::path& at) {
  switch (kind) {
    case Planted::pipe:
      ::mkfifo(at.c_str(), 0600);
      break;
    case Planted::folder:
      std::filesystem::create_directories(at);
      break;
    case Planted::link: {
      const std::filesystem::path target = at.string() + ".elsewhere";
      std::ofstream(target) << "{}";
      std::filesystem::create_symlink(target, at);
      break;
    }
  }
}

// Runs `work` and answers whether it ended within `bound`. Past it, a watchdog opens every pipe
// among `pipes` for writing and closes it, again until `work` ends: that ends an open or a read
// waiting on one, so that a start which waits on a pipe fails its test rather than hanging it.
// `work` runs on the calling thread, the main queue's own.
inline bool endsWithoutWaitingOnPipes(const std::function<void()>& work, const std::vector<std::filesystem::path>& pipes,
                                      std::chrono::seconds bound = std::chrono::seconds(60)) {
  std::atomic<bool> ended = false;
  std::atomic<bool> late = false;
  std::thread watchdog([&] {
    const auto until = std::chrono::steady_clock::now() + bound;
    while (!ended && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    while (!ended) {
      late = true;
      for (const auto& pipe : pipes) {
        const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) ::close(writer);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  work();
  ended = true;
  watchdog.join();
  return !late;
}

}  // namespace testing_support
