// The user-defaults reader on a hostile store file: any bytes load as some values or as none,
// and every typed reader converts whatever type it finds.
#include <cstddef>
#include <cstdint>

#include "fuzz/support/harness.h"
#include "platform/foundation/user_defaults.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  velm_fuzz::Sandbox::shared().writeLibraryFile("user_defaults.json", velm_fuzz::textOf(data, size));
  platform::UserDefaults::resetStandard();
  auto& defaults = platform::UserDefaults::standard();
  // The keys of the seed file, one per stored type.
  for (const char* key : {"flag", "count", "ratio", "name", "bytes", "when", "list", "table"}) {
    defaults.boolForKey(key);
    defaults.integerForKey(key);
    defaults.doubleForKey(key);
    defaults.stringForKey(key);
    defaults.dataForKey(key);
    defaults.arrayForKey(key);
    defaults.dictionaryForKey(key);
  }
  return 0;
}
