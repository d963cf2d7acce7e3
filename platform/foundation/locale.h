#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace platform {

// A language and region by identifier ("en_US", "de_DE", "en_US_POSIX"). "en_US_POSIX" is the
// fixed locale for texts exchanged with the back end: it never follows the user's settings.
class Locale {
 public:
  explicit Locale(std::string identifier) : identifier_(std::move(identifier)) {}

  // The device's locale at the time of the call.
  static Locale current();

  const std::string& identifier() const { return identifier_; }
  // "en" of "en_US".
  std::string languageCode() const;
  // "US" of "en_US"; empty without a region.
  std::string regionCode() const;
  // True where people weigh in pounds and measure in feet and inches.
  bool usesImperialUnits() const;

  // The text in upper case by this locale's rules (Turkish dotted i, German sharp s).
  std::string uppercased(std::string_view text) const;

  bool operator==(const Locale&) const = default;

 private:
  std::string identifier_;
};

}  // namespace platform
