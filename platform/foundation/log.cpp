/*
 * Filters log lines by level and passes them to a sink or standard error. One mutex guards the
 * level, the sink and the writing itself, so lines from different threads do not mix.
 */
#include "platform/foundation/log.h"

#include <cstdio>
#include <mutex>

namespace platform {
namespace {

struct LogState {
  std::mutex mutex;
  Log::Level minimum = Log::Level::info;
  Log::Sink sink;
};

LogState& state() {
  static LogState instance;
  return instance;
}

}  // namespace

std::string_view toString(Log::Level level) {
  switch (level) {
    case Log::Level::debug: return "debug";
    case Log::Level::info: return "info";
    case Log::Level::warning: return "warning";
    case Log::Level::error: return "error";
  }
  return "info";
}

void Log::write(Level level, std::string_view message) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  // Relies on the enumerators being declared from least to most severe.
  if (level < s.minimum) return;
  if (s.sink) {
    // Runs with the mutex held, so a sink must not call Log itself.
    s.sink(level, message);
    return;
  }
  std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(toString(level).size()),
               toString(level).data(), static_cast<int>(message.size()), message.data());
}

void Log::setMinimumLevel(Level level) {
  std::lock_guard lock(state().mutex);
  state().minimum = level;
}

void Log::setSink(Sink sink) {
  std::lock_guard lock(state().mutex);
  state().sink = std::move(sink);
}

}  // namespace platform
