/*
 * Checks AES-CBC against published vectors without padding, then uses that raw mode to test the
 * padding. BlockPadding::none shows the tests the padding bytes that the default mode adds, and
 * lets them craft plaintexts whose padding is wrong. A result carries a status and bytes, and the
 * success paths assert ok() before they compare bytes. The key, IV and text at the top are shared
 * between tests.
 */
#include "platform/security/aes_cbc.h"

#include <gtest/gtest.h>

#include <iterator>

#include "tests/platform/security/hex.h"

namespace {

using platform::AesCbc;
using platform::BlockPadding;
using platform::CryptoStatus;
using platform::Data;
using security_test::fromHex;

// NIST SP 800-38A, F.2.1 (CBC-AES128.Encrypt) and F.2.2 (CBC-AES128.Decrypt).
const Data kKey = fromHex("2b7e151628aed2a6abf7158809cf4f3c");
// One block long, as CBC needs; the last test feeds IVs of 15 and 0 bytes and expects a refusal.
const Data kIv = fromHex("000102030405060708090a0b0c0d0e0f");
// Four whole blocks, 64 bytes, so the text can be encrypted without padding. fromHex skips the
// blanks.
const Data kPlaintext = fromHex(
    "6bc1bee22e409f96e93d7e117393172a ae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52ef f69f2445df4f9b17ad2b417be66c3710");
const Data kCiphertext = fromHex(
    "7649abac8119b246cee98e9b12e9197d 5086cb9b507219ee95db113a917678b2"
    "73bed6b8e3c1743b7116e69e22229516 3ff1caa1681fac09120eca307586e1a7");

TEST(AesCbc, MatchesNistSp80038aCbcAes128BothWays) {
  const auto encrypted = AesCbc::encrypt(kKey, kIv, kPlaintext, BlockPadding::none);
  ASSERT_TRUE(encrypted.ok());
  EXPECT_EQ(encrypted.bytes, kCiphertext);

  const auto decrypted = AesCbc::decrypt(kKey, kIv, kCiphertext, BlockPadding::none);
  ASSERT_TRUE(decrypted.ok());
  EXPECT_EQ(decrypted.bytes, kPlaintext);
}

// The key's length alone picks the cipher: 32 bytes here against 16 in kKey, through the same
// call.
TEST(AesCbc, LongerKeysSelectAes256) {
  // NIST SP 800-38A F.2.5, first block.
  const Data key = fromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
  // One block is enough for the vector, since in CBC a block's ciphertext does not depend on the
  // blocks after it.
  const Data block(kPlaintext.begin(), kPlaintext.begin() + 16);
  const auto encrypted = AesCbc::encrypt(key, kIv, block, BlockPadding::none);
  ASSERT_TRUE(encrypted.ok());
  EXPECT_EQ(encrypted.bytes, fromHex("f58c4c04d6e5f1ba779eabfb5f7bfbd6"));
}

// Text that already ends on a block boundary still gets padding, or its own last bytes could be
// taken for padding on the way back. Here 64 bytes become 80.
TEST(AesCbc, Pkcs7PadsWithAFullBlockAfterWholeBlocks) {
  const auto encrypted = AesCbc::encrypt(kKey, kIv, kPlaintext);
  ASSERT_TRUE(encrypted.ok());
  ASSERT_EQ(encrypted.bytes.size(), kCiphertext.size() + 16);
  EXPECT_EQ(Data(encrypted.bytes.begin(), encrypted.bytes.begin() + 64), kCiphertext);

  // Decrypting without padding leaves the added block visible: sixteen bytes of 0x10, each stating
  // the pad length.
  const auto raw = AesCbc::decrypt(kKey, kIv, encrypted.bytes, BlockPadding::none);
  ASSERT_TRUE(raw.ok());
  EXPECT_EQ(Data(raw.bytes.end() - 16, raw.bytes.end()), Data(16, 0x10));
}

TEST(AesCbc, Pkcs7RoundTripsEveryLengthAroundTheBlockSize) {
  for (std::size_t length : {0, 1, 3, 15, 16, 17, 31, 32, 33, 100}) {
    SCOPED_TRACE(length);
    Data plaintext(length);
    for (std::size_t i = 0; i < length; ++i) plaintext[i] = static_cast<std::uint8_t>(i * 7);
    const auto encrypted = AesCbc::encrypt(kKey, kIv, plaintext);
    ASSERT_TRUE(encrypted.ok());
    // Padding adds 1 to 16 bytes, so the size goes to the next multiple above the length: 15 gives
    // 16, 16 gives 32, 33 gives 48.
    EXPECT_EQ(encrypted.bytes.size(), 16 * (length / 16 + 1));
    const auto decrypted = AesCbc::decrypt(kKey, kIv, encrypted.bytes);
    ASSERT_TRUE(decrypted.ok());
    EXPECT_EQ(decrypted.bytes, plaintext);
  }
}

TEST(AesCbc, BadPaddingFailsCleanly) {
  // Each last block, enciphered raw, deciphers to padding that does not check out.
  const Data badLastBlocks[] = {
      Data(16, 0x00),                                // pad byte 0
      fromHex("000000000000000000000000000000 11"),  // pad byte beyond a block
      fromHex("00000000000000000000000000 010203"),  // 3 claimed, bytes differ
      Data(16, 0x00),                                // pad byte 0, after a good block
  };
  const Data prefix(16, 0x41);
  for (std::size_t i = 0; i < std::size(badLastBlocks); ++i) {
    SCOPED_TRACE(i);
    Data plaintext = badLastBlocks[i];
    // Only the last case gets a valid block in front; the empty result then shows that this good
    // block is withheld too.
    if (i == 3) plaintext.insert(plaintext.begin(), prefix.begin(), prefix.end());
    const auto raw = AesCbc::encrypt(kKey, kIv, plaintext, BlockPadding::none);
    ASSERT_TRUE(raw.ok());
    const auto decrypted = AesCbc::decrypt(kKey, kIv, raw.bytes);
    EXPECT_EQ(decrypted.status, CryptoStatus::decodeError);
    EXPECT_TRUE(decrypted.bytes.empty());
  }
}

TEST(AesCbc, RefusesBadLengthsKeysAndIvs) {
  struct Case {
    const char* name;
    CryptoStatus expected;
    CryptoStatus actual;
  };
  // A whole block, so that the key and IV cases cannot fail for the length of the text instead.
  const Data block(16, 1);
  // Each status is computed while the table is built; the loop below only compares. Empty input to
  // a padded decrypt is an alignment error because even empty text encrypts to one full block.
  const Case cases[] = {
      {"decrypt part of a block", CryptoStatus::alignmentError,
       AesCbc::decrypt(kKey, kIv, Data(15, 1)).status},
      {"decrypt nothing", CryptoStatus::alignmentError, AesCbc::decrypt(kKey, kIv, {}).status},
      {"decrypt unpadded part of a block", CryptoStatus::alignmentError,
       AesCbc::decrypt(kKey, kIv, Data(17, 1), BlockPadding::none).status},
      {"encrypt unpadded part of a block", CryptoStatus::alignmentError,
       AesCbc::encrypt(kKey, kIv, Data(15, 1), BlockPadding::none).status},
      {"empty key", CryptoStatus::keySizeError, AesCbc::encrypt({}, kIv, block).status},
      {"15-byte key", CryptoStatus::keySizeError, AesCbc::decrypt(Data(15, 1), kIv, block).status},
      {"short IV", CryptoStatus::paramError, AesCbc::encrypt(kKey, Data(15, 0), block).status},
      {"no IV", CryptoStatus::paramError, AesCbc::decrypt(kKey, {}, block).status},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.actual, c.expected);
  }
}

}  // namespace
