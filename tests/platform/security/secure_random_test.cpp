/*
 * Checks random bytes and indexes by properties that hold for any draw or fail only with
 * negligible chance.
 */
#include "platform/security/secure_random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <stdexcept>

namespace {

TEST(SecureRandom, BytesHaveTheAskedCountAndDifferBetweenDraws) {
  EXPECT_TRUE(platform::secureRandomBytes(0).empty());
  const auto first = platform::secureRandomBytes(32);
  const auto second = platform::secureRandomBytes(32);
  EXPECT_EQ(first.size(), 32u);
  // Two 32-byte draws agree by chance once in 2^256, so equality would point to a fixed output.
  EXPECT_NE(first, second);
}

TEST(SecureRandom, IndexStaysInBoundsAndReachesEveryIndexOfAnAlphabet) {
  // 62 is the alphanumeric alphabet; with 20,000 draws a missed index is vanishingly unlikely.
  std::set<std::size_t> seen;
  for (int i = 0; i < 20'000; ++i) {
    const std::size_t index = platform::secureRandomIndex(62);
    ASSERT_LT(index, 62u);
    seen.insert(index);
  }
  EXPECT_EQ(seen.size(), 62u);

  EXPECT_EQ(platform::secureRandomIndex(1), 0u);
  // Only one whole multiple of this bound fits in size_t, so draws beyond it must be redrawn;
  // folding them back with a remainder would favour low indexes.
  const std::size_t huge = std::numeric_limits<std::size_t>::max() / 2 + 2;  // rejects about half
  for (int i = 0; i < 100; ++i) EXPECT_LT(platform::secureRandomIndex(huge), huge);
  EXPECT_THROW(platform::secureRandomIndex(0), std::invalid_argument);
}

}  // namespace
