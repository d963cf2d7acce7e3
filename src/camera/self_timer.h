#pragma once

#include <cstdint>
#include <optional>
#include <string>


namespace app {

// The camera's self-timer: the chosen position (0 off, 1 three seconds, 2 ten seconds) and its
// countdown. A countdown ticks once a second; the photograph is due on the tick that finds the
// count below 2, so three seconds after the press from position 1.
class SelfTimer {
 public:
  // The position kept under "cameraTimerValue": 0 and 1 as they are, any other whole number 10
  // seconds, 3 seconds when nothing or no whole number is stored.
  static int storedPosition(std::optional<std::int64_t> stored);
  static const char* iconName(int position);

  explicit SelfTimer(int position = 1) : position_(position) { reset(); }

  int position() const { return position_; }
  int count() const { return count_; }
  // Chooses a position and resets the countdown.
  void select(int position);
  // The count a new countdown starts from: 3, 0 or 10.
  void reset();
  // The figure the countdown label shows: empty with the timer off.
  std::string countText() const;
  // One second passed: true when the photograph is due now, else one less to go.
  bool tick();

 private:
  int position_;
  int count_ = 0;
};

}  // namespace app
