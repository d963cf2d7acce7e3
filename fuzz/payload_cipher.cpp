// The payload cipher's decrypt on hostile stored values: it answers a text (empty for anything
// that is not one of ours) and never crashes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/support/harness.h"
#include "platform/foundation/run_loop.h"
#include "src/base/encryption.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  velm_fuzz::Sandbox::shared();
  const std::string plaintext = app::Encryption::shared().decrypt(std::string(velm_fuzz::textOf(data, size)));
  // Whatever the tampering alert left for the main loop runs now, not piled up across runs.
  platform::RunLoop::main().runUntilIdle();
  velm_fuzz::require(plaintext.size() <= size, "a deciphered value is shorter than its cipher text");
  return 0;
}
