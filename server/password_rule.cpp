// The password rule the app's registration and profile forms hold a participant to, for the
// passwords the server takes without the app (the reset page).
#include <string_view>

#include "server/passwords.h"

namespace study_server {
namespace {

// The symbols a password may hold beside letters and digits.
constexpr std::string_view passwordSymbols = "$@!%*?&#";

}  // namespace

// One pass over the text, as the app checks it: 8 to 128 characters, each a letter, a digit or
// one of the symbols, with at least one of each kind.
bool meetsPasswordRule(const std::string& password) {
  if (password.size() < 8 || password.size() > 128) return false;
  bool lower = false, upper = false, digit = false, symbol = false;
  for (const char c : password) {
    if (c >= 'a' && c <= 'z') {
      lower = true;
    } else if (c >= 'A' && c <= 'Z') {
      upper = true;
    } else if (c >= '0' && c <= '9') {
      digit = true;
    } else if (passwordSymbols.find(c) != std::string_view::npos) {
      symbol = true;
    } else {
      return false;
    }
  }
  return lower && upper && digit && symbol;
}

}  // namespace study_server
