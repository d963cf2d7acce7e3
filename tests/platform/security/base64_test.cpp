/*
 * Checks the Base64 codec against the standard's vectors, over every byte value, and on text with
 * stray characters. Decoding passes over characters outside the alphabet, but gives no value when
 * what remains cannot form whole bytes or goes on after its padding.
 */
#include "platform/security/base64.h"

#include <gtest/gtest.h>

namespace {

using platform::Data;
using platform::dataFromString;

// RFC 4648, section 10.
TEST(Base64, EncodesAndDecodesRfc4648Vectors) {
  const std::pair<const char*, const char*> vectors[] = {
      {"", ""},          {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, encoded] : vectors) {
    SCOPED_TRACE(plain);
    EXPECT_EQ(platform::base64Encode(dataFromString(plain)), encoded);
    EXPECT_EQ(platform::base64Decode(encoded), dataFromString(plain));
  }
}

TEST(Base64, LongInputStaysOnOneLineAndEveryByteRoundTrips) {
  Data bytes;
  // 768 bytes are 256 groups of three and give 1024 characters without padding. The cast wraps, so
  // each value comes three times, once in each position of a group.
  for (int i = 0; i < 3 * 256; ++i) bytes.push_back(static_cast<std::uint8_t>(i));
  const std::string encoded = platform::base64Encode(bytes);
  EXPECT_EQ(encoded.size(), 1024u);
  EXPECT_EQ(encoded.find_first_of("\r\n"), std::string::npos);
  EXPECT_NE(encoded.find('+'), std::string::npos);
  EXPECT_NE(encoded.find('/'), std::string::npos);
  EXPECT_EQ(platform::base64Decode(encoded), bytes);
}

TEST(Base64, DecoderSkipsCharactersOutsideTheAlphabet) {
  const std::pair<const char*, const char*> cases[] = {
      {"Zm9v\nYmFy", "foobar"},
      {"Zm9v\r\nYmFy\r\n", "foobar"},
      {" Z m 9 v Y g = = ", "foob"},
      {"*Zm9v!YmE=?", "fooba"},
      {"Zm9v\tYg==\n", "foob"},
      {"-_~.", ""},
      {"Zm8", "fo"},  // padding may be left off
  };
  for (const auto& [text, plain] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(platform::base64Decode(text), dataFromString(plain));
  }
}

TEST(Base64, DecoderRefusesWhatCannotBeBase64) {
  // One leftover character carries six bits, too few for a byte, which rules out "Z", "Zm9vY" and
  // the last text once its newline is skipped. The other two go on after padding.
  for (const char* text : {"Z", "Zm9vY", "Zg==Zg==", "Zg=g", "Zm9v\nY"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(platform::base64Decode(text));
  }
}

}  // namespace
