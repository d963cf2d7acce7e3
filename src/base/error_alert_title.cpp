#include "src/base/error_alert_title.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>

namespace app {

namespace {

// `title` none: the failure text itself is the title, as the back end wrote it.
struct TitleRule {
  const char* contains;
  const char* title;
};

constexpr const char* connectionLost = "Network connection was lost";
constexpr const char* checkNetwork = "Please check network connection";

// The time-out test comes before "network", so a text with both reads as a lost connection.
constexpr std::initializer_list<TitleRule> signInRules = {
    {"your account is deactivated.", nullptr},
    {"the request timed", connectionLost},
    {"json could not be serialized", requestTakingLongerTitle},
    {"network", checkNetwork},
    {"internet", checkNetwork},
    {"user not found", nullptr},
    {"bad credentials", nullptr},
};

constexpr std::initializer_list<TitleRule> networkRules = {
    {"the request timed", connectionLost},
    {"json could not be serialized", requestTakingLongerTitle},
    {"network", checkNetwork},
    {"internet", checkNetwork},
};

constexpr std::initializer_list<TitleRule> signUpRules = {
    {"your account is deactivated.", nullptr},
    {"the request timed", connectionLost},
    {"json could not be serialized", requestTakingLongerTitle},
    {"network", checkNetwork},
    {"internet", checkNetwork},
    {"email address already", nullptr},
    {"email already", nullptr},
    {"invalid dob", nullptr},
};

std::initializer_list<TitleRule> rulesOf(ErrorTitleList list) {
  switch (list) {
    case ErrorTitleList::signIn:
      return signInRules;
    case ErrorTitleList::network:
      return networkRules;
    case ErrorTitleList::signUp:
      return signUpRules;
  }
  return {};
}

}  // namespace

std::string alertTitleForError(const std::optional<std::string>& errorText, ErrorTitleList list) {
  const std::string text = errorText.value_or("");
  std::string lowered = text;
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const TitleRule& rule : rulesOf(list)) {
    if (lowered.find(rule.contains) != std::string::npos) return rule.title ? rule.title : text;
  }
  return requestTakingLongerTitle;
}

}  // namespace app
