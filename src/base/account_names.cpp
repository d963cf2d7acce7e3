#include "src/base/account_names.h"

#include "platform/foundation/locale.h"
#include "src/base/session_store.h"

namespace app {

std::string capitalizingFirstLetter(const std::string& text) {
  if (text.empty()) return text;
  // One character, however many bytes its UTF-8 takes.
  std::size_t firstLength = 1;
  while (firstLength < text.size() && (static_cast<unsigned char>(text[firstLength]) & 0xC0) == 0x80) ++firstLength;
  return platform::Locale::current().uppercased(text.substr(0, firstLength)) + text.substr(firstLength);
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
