#pragma once

#include <compare>

namespace platform {

// Seconds, as a fraction where needed.
using TimeInterval = double;

// A point in time: seconds since 1970-01-01 00:00:00 UTC. `Date::now()` reads the current clock,
// so dates made in tests follow the test clock.
class Date {
 public:
  constexpr Date() = default;
  constexpr explicit Date(TimeInterval secondsSince1970) : seconds_(secondsSince1970) {}

  static Date now();
  static constexpr Date distantPast() { return Date(-62135769600.0); }
  static constexpr Date distantFuture() { return Date(64092211200.0); }

  constexpr TimeInterval timeIntervalSince1970() const { return seconds_; }
  constexpr TimeInterval timeIntervalSince(Date other) const { return seconds_ - other.seconds_; }
  TimeInterval timeIntervalSinceNow() const;
  constexpr Date addingTimeInterval(TimeInterval interval) const { return Date(seconds_ + interval); }

  constexpr auto operator<=>(const Date&) const = default;

 private:
  TimeInterval seconds_ = 0;
};

}  // namespace platform
