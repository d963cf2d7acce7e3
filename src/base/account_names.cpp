/*
 * Stores the account's two names separately and reads them back as a pair or not at all.
 */
#include "src/base/account_names.h"

#include "platform/foundation/characters.h"
#include "platform/foundation/locale.h"
#include "src/base/session_store.h"

namespace app {

std::string capitalizingFirstLetter(const std::string& text) {
  const std::string first = platform::firstCharacter(text);
  // The cut uses the typed character's own byte length, since its upper-case form can be longer.
  return platform::Locale::current().uppercased(first) + text.substr(first.size());
}

void storeAccountNames(const AccountNames& names) {
  Stored::firstName.set(names.firstName);
  Stored::lastName.set(names.lastName);
}

std::optional<AccountNames> storedAccountNames() {
  auto firstName = Stored::firstName.value();
  auto lastName = Stored::lastName.value();
  if (!firstName || !lastName) return std::nullopt;
  return AccountNames{std::move(*firstName), std::move(*lastName)};
}

}  // namespace app
