// The health store's data file on any bytes, read as the JSON file and as a phone's export:
// some samples or an error text, never a crash; a failed read leaves the contents alone.
#include <cstddef>
#include <cstdint>

#include "fuzz/support/harness.h"
#include "platform/health/health_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& sandbox = velm_fuzz::Sandbox::shared();
  auto& contents = platform::HealthStoreContents::shared();
  for (const char* name : {"health.json", "export.xml"}) {
    sandbox.writeFile(name, velm_fuzz::textOf(data, size));
    contents.reset();
    const bool failed = contents.load(sandbox.root() / name).has_value();
    velm_fuzz::require(!failed || (contents.steps.empty() && contents.sleep.empty()),
                       "a failed read leaves the contents alone");
    velm_fuzz::require(contents.steps.size() + contents.sleep.size() + contents.activitySummaries.size() <= size,
                       "every sample comes from the file");
  }
  return 0;
}
