// Replays a fuzz harness's seeds and every stored reproducer, so each input that once crashed
// stays fixed without libFuzzer. Built once per harness in fuzz/ (tests/CMakeLists.txt), with the
// harness's seed folder and its reproducer folder (both within the checkout) and whether seeds need
// the operation byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// The checkout, found from this file as the compiler saw it: tests run where the compiler ran.
const fs::path checkout = fs::path(__FILE__).parent_path() / ".." / "..";

std::vector<fs::path> filesUnder(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file() && entry.path().filename() != ".gitkeep") files.push_back(entry.path());
  }
  return files;
}

Bytes contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A fault the harness finds stops the test (or the whole program); the last line printed names
// the input. Each input runs twice, as libFuzzer runs the inputs it keeps again: a harness must
// hold on what its own earlier run left behind.
void replay(const fs::path& file, const Bytes& input) {
  std::fprintf(stderr, "replaying %s\n", file.c_str());
  LLVMFuzzerTestOneInput(input.data(), input.size());
  LLVMFuzzerTestOneInput(input.data(), input.size());
}

// A bare reply body goes behind every value of the byte that picks the decoding operation.
void replayBehindEveryOperation(const fs::path& file, const Bytes& body) {
  std::fprintf(stderr, "replaying %s behind every operation byte\n", file.c_str());
  Bytes input(body.size() + 1);
  std::copy(body.begin(), body.end(), input.begin() + 1);
  for (int operation = 0; operation <= UINT8_MAX; ++operation) {
    input[0] = static_cast<std::uint8_t>(operation);
    LLVMFuzzerTestOneInput(input.data(), input.size());
  }
}

TEST(FuzzReplay, SeedsPassThroughTheHarness) {
  const auto seeds = filesUnder(checkout / VELM_FUZZ_SEED_FOLDER);
  ASSERT_FALSE(seeds.empty()) << "no seeds in " << VELM_FUZZ_SEED_FOLDER;
  for (const auto& seed : seeds) {
    if (VELM_FUZZ_SEEDS_TAKE_OPERATION_BYTE) {
      replayBehindEveryOperation(seed, contents(seed));
    } else {
      replay(seed, contents(seed));
    }
  }
}

TEST(FuzzReplay, StoredReproducersPassThroughTheHarness) {
  for (const auto& reproducer : filesUnder(checkout / VELM_FUZZ_CORPUS_FOLDER)) replay(reproducer, contents(reproducer));
}

}  // namespace
