#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>

#include "platform/foundation/coding/json_decoder.h"

namespace testing_support {

// A reply body that must not decode, the key path its failure names and, where it matters, the
// kind of failure.
struct DecodeFailure {
  const char* body;
  const char* path;
  std::optional<platform::DecodingError::Kind> kind = std::nullopt;
};

template <typename Model>
void expectDecodeFailures(std::initializer_list<DecodeFailure> cases) {
  for (const DecodeFailure& failure : cases) {
    auto decoded = platform::JSONDecoder::decode<Model>(failure.body);
    ASSERT_FALSE(decoded.ok()) << failure.body;
    EXPECT_EQ(decoded.error().codingPath(), failure.path) << failure.body;
    if (failure.kind) {
      EXPECT_EQ(decoded.error().kind(), *failure.kind) << failure.body;
    }
  }
}

}  // namespace testing_support
