/*
 * Compares key derivation, both HMACs and SHA-256 with published answers, and checks edge inputs
 * and the constant-time comparison. The table-driven tests trace the expected hex, so a failure
 * names its vector. Key derivation returns a status with its bytes, and the one-shot HMAC returns
 * the tag itself. The SHA-256 classes take input through add() and give the result from finish(),
 * so each check there uses a fresh object.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/security/constant_time.h"
#include "platform/security/hmac.h"
#include "platform/security/pbkdf2.h"
#include "platform/security/sha256.h"
#include "tests/platform/security/hex.h"

namespace {

using platform::CryptoStatus;
using platform::Data;
using platform::dataFromString;
using security_test::fromHex;

// RFC 6070. The 16,777,216-iteration case is left out for time; 4096 iterations and a 16-byte
// key are exactly what the app derives.
TEST(Pbkdf2HmacSha1, MatchesRfc6070Vectors) {
  // The inputs are std::string so that a zero byte can stand inside them, which the last vector
  // needs.
  struct Vector {
    std::string password, salt;
    unsigned iterations;
    std::size_t length;
    const char* key;
  };
  // The 25-byte case is longer than one 20-byte SHA-1 output and so needs a second derived block;
  // the 16-byte case cuts the first one short. The explicit lengths 9 and 5 keep the text after
  // the zero byte, where a plain literal would end.
  const Vector vectors[] = {
      {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
      {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
      {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
      {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
       "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
      {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16,
       "56fa6aa75548099dcc37d7f03425e0c3"},
  };
  for (const auto& v : vectors) {
    SCOPED_TRACE(v.key);
    const auto result =
        platform::pbkdf2HmacSha1(dataFromString(v.password), dataFromString(v.salt), v.iterations, v.length);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.bytes, fromHex(v.key));
  }
}

TEST(Pbkdf2HmacSha1, RefusesZeroIterationsOrLengthAndAcceptsAnEmptyPassword) {
  const Data password = dataFromString("password"), salt = dataFromString("salt");
  EXPECT_EQ(platform::pbkdf2HmacSha1(password, salt, 0, 16).status, CryptoStatus::paramError);
  EXPECT_EQ(platform::pbkdf2HmacSha1(password, salt, 1, 0).status, CryptoStatus::paramError);
  // A caller that overlooks the status still gets no key material, only an empty buffer.
  EXPECT_TRUE(platform::pbkdf2HmacSha1(password, salt, 0, 16).bytes.empty());

  // An empty password is a valid HMAC key, so it derives a key of the full length instead of
  // failing as the zero counts above do.
  const auto empty = platform::pbkdf2HmacSha1({}, salt, 2, 16);
  ASSERT_TRUE(empty.ok());
  EXPECT_EQ(empty.bytes.size(), 16u);
}

// RFC 2202, all seven SHA-1 cases (case 5's tag in full, not truncated).
TEST(HmacSha1, MatchesRfc2202Vectors) {
  struct Vector {
    Data key, message;
    const char* tag;
  };
  // Bytes 0x01 to 0x19, the 25-byte key of the fourth vector.
  Data key4;
  for (std::uint8_t b = 1; b <= 25; ++b) key4.push_back(b);
  // The 80-byte keys exceed SHA-1's 64-byte block, so HMAC has to hash them before use; shorter
  // keys are filled up with zeros to the block. The two kinds of vector cover both paths.
  const Vector vectors[] = {
      {Data(20, 0x0b), dataFromString("Hi There"), "b617318655057264e28bc0b6fb378c8ef146be00"},
      {dataFromString("Jefe"), dataFromString("what do ya want for nothing?"),
       "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
      {Data(20, 0xaa), Data(50, 0xdd), "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
      {key4, Data(50, 0xcd), "4c9007f4026250c6bc8414f9bf50c86c2d7235da"},
      {Data(20, 0x0c), dataFromString("Test With Truncation"), "4c1a03424b55e07fe7f27be1d58bb9324a9a5a04"},
      {Data(80, 0xaa), dataFromString("Test Using Larger Than Block-Size Key - Hash Key First"),
       "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
      {Data(80, 0xaa),
       dataFromString("Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data"),
       "e8e99d0f45237d786d6bbaa7965c7808bbff1a91"},
  };
  for (const auto& v : vectors) {
    SCOPED_TRACE(v.tag);
    EXPECT_EQ(platform::hmacSha1(v.key, v.message), fromHex(v.tag));
  }
}

TEST(HmacSha1, EmptyKeyAndMessageStillGiveATag) {
  // HMAC-SHA1 with an empty key over the empty message, as computed by other implementations.
  EXPECT_EQ(platform::hmacSha1({}, {}), fromHex("fbdb1d1b18aa6c08324b7d64b71fb76370690e1d"));
}

// RFC 4231's cases but the truncated one; taken in pieces, the tag is that of the whole, and an
// empty key still gives one.
TEST(HmacSha256, MatchesRfc4231VectorsWholeOrInPieces) {
  struct Vector {
    Data key;
    std::string message;
    const char* tag;
  };
  Data key4;
  for (std::uint8_t b = 1; b <= 25; ++b) key4.push_back(b);
  // The 131-byte keys are again longer than the 64-byte block and take the path that hashes the
  // key. The messages of 50 repeated bytes are not ASCII, so add() has to take text as raw bytes.
  const Vector vectors[] = {
      {Data(20, 0x0b), "Hi There", "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {dataFromString("Jefe"), "what do ya want for nothing?",
       "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {Data(20, 0xaa), std::string(50, '\xdd'), "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
      {key4, std::string(50, '\xcd'), "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
      {Data(131, 0xaa), "Test Using Larger Than Block-Size Key - Hash Key First",
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
      {Data(131, 0xaa),
       "This is a test using a larger than block-size key and a larger than block-size data. The key needs to be "
       "hashed before being used by the HMAC algorithm.",
       "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
      {{}, "", "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad"},
  };
  for (const auto& v : vectors) {
    SCOPED_TRACE(v.tag);
    platform::HmacSha256 whole(v.key);
    whole.add(v.message);
    EXPECT_EQ(whole.finish(), fromHex(v.tag));
    platform::HmacSha256 pieces(v.key);
    // "Hi There" splits into "Hi T" and "here". An odd length gives the second piece the extra
    // byte, and an empty message gives two empty pieces, which add() must accept.
    const std::size_t half = v.message.size() / 2;
    pieces.add(std::string_view(v.message).substr(0, half));
    pieces.add(std::string_view(v.message).substr(half));
    EXPECT_EQ(pieces.finish(), fromHex(v.tag));
  }
}

// FIPS 180-2's "abc" and the empty message; taken in pieces, the digest is that of the whole.
TEST(Sha256, MatchesTheStandardsVectorsWholeOrInPieces) {
  platform::Sha256 whole;
  // Three bytes fill only part of a block, so the digest comes out of the final padding step in
  // finish().
  whole.add("abc");
  EXPECT_EQ(whole.finish(), fromHex("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
  platform::Sha256 pieces;
  pieces.add("a");
  // An empty piece in the middle must leave the running state as it was.
  pieces.add("");
  pieces.add("bc");
  EXPECT_EQ(pieces.finish(), fromHex("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
  // Finishing without any add() gives the digest of the empty message.
  EXPECT_EQ(platform::Sha256().finish(),
            fromHex("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
}

TEST(ConstantTimeEquals, NeedsEqualLengthAndBytes) {
  const Data tag = fromHex("00112233");
  EXPECT_TRUE(platform::constantTimeEquals(tag, fromHex("00112233")));
  EXPECT_TRUE(platform::constantTimeEquals({}, {}));
  // This tag differs in its last byte and the next one in the top bit of its first, so a
  // comparison that leaves out either end, or loses the high bit, fails here.
  EXPECT_FALSE(platform::constantTimeEquals(tag, fromHex("00112234")));
  EXPECT_FALSE(platform::constantTimeEquals(tag, fromHex("80112233")));
  // A matching prefix is not enough: the length has to agree as well.
  EXPECT_FALSE(platform::constantTimeEquals(tag, fromHex("001122")));
  EXPECT_FALSE(platform::constantTimeEquals(tag, {}));
}

}  // namespace
