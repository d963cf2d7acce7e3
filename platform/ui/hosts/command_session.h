#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/ui/driver/screen_driver.h"
#include "platform/ui/hosts/launched_app.h"

namespace platform {

// Carries out the hosts' commands on the screen and prints the screen after each one:
//   tap TEXT|#id, type #id TEXT, delete N, draw #id, alert BUTTON, tap-around, back, scroll #id DIRECTION,
//   pick #id VALUE, slide #id NUMBER, wait SECONDS,
//   wait-for TEXT [SECONDS], settle [SECONDS], background SECONDS, snapshot FILE, screen, quit.
// `tap-around` taps the dimmed screen around the alert on top. `delete N` presses the keyboard's
// delete key N times in the field that has the focus. A touch lands wherever the window's hit
// test finds a view that takes it; one a loading indicator keeps from landing waits until it
// goes, as a participant does.
// `wait` runs the main loop for that many real seconds. `wait-for` runs it only until the screen
// (or the alert on top) shows the text, and fails after SECONDS of real time (10 unless named)
// with the screen as it was. `settle` runs it until the screen has settled (`settleScreen`);
// `snapshot` settles first. `background` moves the app's clock on without sleeping.
// Blank lines and lines starting with "#" are skipped, so scripts can carry comments.
class CommandSession {
 public:
  enum class Outcome { carriedOut, failed, quit };
  struct Result {
    Outcome outcome = Outcome::carriedOut;
    std::string message;
  };

  CommandSession(std::ostream& output, LaunchedApp& app) : output_(output), app_(app) {}

  Result execute(std::string_view line);
  void printScreen();

 private:
  // A command that touches the screen and cannot land while a loader shows is tried again until
  // it lands or no loader shows, as long as `settle` allows.
  DriverStatus perform(std::string_view command, std::string_view argument);
  DriverStatus performOnce(std::string_view command, std::string_view argument);
  // Until `text` shows, or with `gone` until it no longer shows.
  DriverStatus waitFor(const std::string& text, double seconds, bool gone = false);

  std::ostream& output_;
  LaunchedApp& app_;
  ScreenDriver driver_;
};

// Real seconds `settle` and `snapshot` allow the screen to settle when the script names none: as
// long as a busy machine may take, since a screen that settles sooner returns at once.
inline constexpr double defaultSettleSeconds = 120;

// How long after `settle` begins a step the last command put off (an upload once the camera has
// closed) may fall due and still be waited for; a chain of checks that never ends is not.
inline constexpr double putOffStepSeconds = 2.5;

// Runs the main loop until the screen has settled: every step the last command put off that falls
// due within `putOffStepSeconds` has run, every request the app sent has been answered, so has
// all other work handed to another thread (`WorkUnderWay`: a health-store query), no loading
// indicator is shown and no animation is under way. On a clock that moves only when a
// test moves it, animations end when the test says; then only the requests and the loader count.
// Fails after `seconds` of real time, naming what is still under way.
DriverStatus settleScreen(const ScreenDriver& driver, double seconds = defaultSettleSeconds);

// Draws the key window as a PNG file once the screen has settled.
DriverStatus writeSnapshot(const ScreenDriver& driver, const std::filesystem::path& file);

}  // namespace platform
