#pragma once

#include <optional>
#include <string>

namespace app {

// The participant's first and last names as the account keeps them. "userName" joins them for
// display ("Mary Ann Smith"), which cannot be split back into the two: what shows or sends the
// names apart reads these.
struct AccountNames {
  std::string firstName;
  std::string lastName;
  bool operator==(const AccountNames&) const = default;
};

// The first character in upper case by the device's rules, whatever its script, the rest as typed,
// so a letter after an apostrophe or hyphen keeps its case: "élodie" shows "Élodie".
std::string capitalizingFirstLetter(const std::string& text);

// Stores both as the back end gave them.
void storeAccountNames(const AccountNames& names);
// The stored names; none on a phone signed in before they were stored.
std::optional<AccountNames> storedAccountNames();

}  // namespace app
