/*
 * Keeps a position and a count: choosing a position refills the count, and ticks lower it to 1.
 */
#include "src/camera/self_timer.h"

namespace app {

int SelfTimer::storedPosition(std::optional<std::int64_t> stored) {
  if (!stored) return 1;
  if (*stored == 0 || *stored == 1) return static_cast<int>(*stored);
  return 2;
}

const char* SelfTimer::iconName(int position) {
  switch (position) {
    case 0: return "ic_timer_off";
    case 1: return "ic_three_seconds";
    default: return "ic_ten_seconds";
  }
}

void SelfTimer::select(int position) {
  position_ = position;
  reset();
}

void SelfTimer::reset() {
  switch (position_) {
    case 1: count_ = 3; break;
    case 0: count_ = 0; break;
    default: count_ = 10; break;
  }
}

std::string SelfTimer::countText() const { return position_ == 0 ? "" : std::to_string(count_); }

bool SelfTimer::tick() {
  // From 3 the ticks leave 2, then 1, then return true; a count of 0 returns true on the first
  // tick.
  if (count_ < 2) return true;
  --count_;
  return false;
}

}  // namespace app
