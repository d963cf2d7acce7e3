#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// The app's diagnostics. Lines go to standard error unless a sink is installed (tests install
// one to read what was logged). Never log tokens, passwords, bodies or personal data.
class Log {
 public:
  enum class Level { debug, info, warning, error };
  using Sink = std::function<void(Level, std::string_view)>;

  static void debug(std::string_view message) { write(Level::debug, message); }
  static void info(std::string_view message) { write(Level::info, message); }
  static void warning(std::string_view message) { write(Level::warning, message); }
  static void error(std::string_view message) { write(Level::error, message); }

  static void write(Level level, std::string_view message);
  static void setMinimumLevel(Level level);
  // nullptr restores standard error.
  static void setSink(Sink sink);
};

std::string_view toString(Log::Level level);

}  // namespace platform
