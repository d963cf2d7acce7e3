// The keychain reader on a hostile store file: any bytes load as some items or as none.
#include <cstddef>
#include <cstdint>

#include "fuzz/support/harness.h"
#include "platform/security/keychain.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  velm_fuzz::Sandbox::shared().writeLibraryFile("keychain.json", velm_fuzz::textOf(data, size));
  platform::Keychain::resetStandard();
  auto& keychain = platform::Keychain::standard();
  for (const char* key : {"accessToken", "passcode", "userName"}) {
    if (auto value = keychain.get(key)) velm_fuzz::require(value->size() <= size, "an item comes from the file");
  }
  return 0;
}
