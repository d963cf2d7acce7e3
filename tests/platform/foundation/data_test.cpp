#include "platform/foundation/data.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Utf8StringTest, AcceptsWellFormedTextAndRefusesMalformedBytes) {
  EXPECT_EQ(utf8String(dataFromString("")), "");
  EXPECT_EQ(utf8String(dataFromString("Grüße, 東京 🙂")), "Grüße, 東京 🙂");
  const std::vector<Data> malformed = {
      {0x80},                    // lone continuation byte
      {0xC3},                    // truncated two-byte sequence
      {0xC0, 0xAF},              // overlong "/"
      {0xE0, 0x80, 0xAF},        // overlong three-byte form
      {0xED, 0xA0, 0x80},        // UTF-16 surrogate
      {0xF4, 0x90, 0x80, 0x80},  // past U+10FFFF
      {0xFF},
      {'o', 'k', 0xE2, 0x82},    // truncated at the end
  };
  for (const auto& bytes : malformed) EXPECT_FALSE(utf8String(bytes)) << int(bytes[0]);
}

}  // namespace
}  // namespace platform
