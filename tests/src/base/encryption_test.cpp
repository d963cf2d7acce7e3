/*
 * Checks the cipher that protects stored values: round trips, the byte layout, and the answer to
 * altered input. The layout test rebuilds key derivation, tag and decryption from the platform's
 * primitives, so it fixes the format independently of the class itself. A value that does not
 * verify decrypts to an empty string and raises an alert, so tests read the failure from the
 * screen.
 */
#include "src/base/encryption.h"

#include <cctype>

#include "platform/foundation/run_loop.h"
#include "platform/security/aes_cbc.h"
#include "platform/security/base64.h"
#include "platform/security/hmac.h"
#include "platform/security/pbkdf2.h"
#include "platform/ui/controllers/alert_controller.h"
#include "src/base/app_config.h"
#include "tests/support/ui_test.h"

namespace app {
namespace {

using platform::Data;

class EncryptionTest : public platform::UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    show(root);
    platform::RunLoop::main().runUntilIdle();
  }
  // The alert the cipher showed, dismissed so the next one can be shown.
  std::optional<std::string> takeAlertTitle() {
    platform::RunLoop::main().runUntilIdle();
    auto alert = std::dynamic_pointer_cast<platform::UIAlertController>(root->presentedViewController());
    if (!alert) return std::nullopt;
    auto title = alert->title();
    alert->simulateTapAction("OK");
    platform::RunLoop::main().runUntilIdle();
    return title;
  }
  std::shared_ptr<platform::UIViewController> root = std::make_shared<platform::UIViewController>();
  Encryption& cipher = Encryption::shared();
};

TEST_F(EncryptionTest, RoundTripsWithFreshRandomnessEachTime) {
  for (const std::string plaintext : {"0000", "4821", "YES", "", "Grüße aus Köln, a longer value than one block"}) {
    const auto first = cipher.encrypt(plaintext);
    const auto second = cipher.encrypt(plaintext);
    // Salts and IV are drawn anew for each call, so equal plaintexts must not give equal output.
    EXPECT_NE(first, second);
    EXPECT_EQ(cipher.decrypt(first), plaintext);
    EXPECT_EQ(cipher.decrypt(second), plaintext);
  }
  // Four bytes are padded to one block of 16. With the 20-byte tag, the IV and two salts of 16
  // bytes each, that makes 84 bytes, or 112 characters in Base64.
  EXPECT_EQ(cipher.encrypt("4821").size(), 112u);
  EXPECT_EQ(platform::base64Decode(cipher.encrypt(""))->size(), 84u);
  EXPECT_FALSE(takeAlertTitle());
}

TEST_F(EncryptionTest, LayoutIsTagIvSaltsAndCiphertextUnderTheConfiguredPasswords) {
  const Data bytes = *platform::base64Decode(cipher.encrypt("YES"));
  // Cuts a field out by offset: the tag fills bytes 0 to 19, the IV starts at 20, the HMAC salt at
  // 36, the encryption salt at 52 and the ciphertext at 68.
  const auto part = [&](std::size_t offset, std::size_t length) {
    return Data(bytes.begin() + offset, bytes.begin() + offset + length);
  };
  const Data iv = part(20, 16), hmacSalt = part(36, 16), encryptionSalt = part(52, 16);
  for (const Data& field : {iv, hmacSalt, encryptionSalt}) {
    for (auto byte : field) EXPECT_TRUE(std::isalnum(byte));
  }
  const auto& config = AppConfig::shared();
  // Both keys come from PBKDF2 with 4096 rounds and 16 bytes of output, but each has its own
  // password and salt. Changing any of these numbers makes stored values unreadable.
  const auto key = [](const std::string& password, const Data& salt) {
    return platform::pbkdf2HmacSha1(platform::dataFromString(password), salt, 4096, 16).bytes;
  };
  // The tag covers everything behind it, so the IV and the salts are protected along with the
  // ciphertext.
  EXPECT_EQ(part(0, 20), platform::hmacSha1(key(config.cipherHmacPassword, hmacSalt), part(20, bytes.size() - 20)));
  const auto plaintext = platform::AesCbc::decrypt(key(config.cipherEncryptionPassword, encryptionSalt), iv, part(68, 16));
  EXPECT_EQ(platform::stringFromData(plaintext.bytes), "YES");
}

TEST_F(EncryptionTest, AnyChangedByteIsReportedAsTampered) {
  const Data original = *platform::base64Decode(cipher.encrypt("1234"));
  // The positions touch every field: 0 and 19 the tag, 20 the IV, 40 the HMAC salt, 60 the
  // encryption salt, 70 and 83 the ciphertext.
  for (std::size_t index : {0u, 19u, 20u, 40u, 60u, 70u, 83u}) {
    Data changed = original;
    changed[index] ^= 0x01;
    EXPECT_EQ(cipher.decrypt(platform::base64Encode(changed)), "") << index;
    // Taking the alert down in each round makes sure the next round sees its own alert and not
    // this one.
    EXPECT_EQ(takeAlertTitle(), "Data is tempered") << index;
  }
}

TEST_F(EncryptionTest, ValuesThatCannotBeOursAreTamperedNotACrash) {
  const std::string valid = cipher.encrypt("1234");
  // Forty characters decode to 30 bytes, too short for the 68 that precede the ciphertext. The
  // last value has 89 bytes, which leaves 21 for the ciphertext, not a whole number of blocks.
  for (const std::string& text : {std::string(), std::string("not base64 at all!"), valid.substr(0, 40),
                                 platform::base64Encode(Data(84 + 5, 'a'))}) {
    EXPECT_EQ(cipher.decrypt(text), "") << text;
    EXPECT_EQ(takeAlertTitle(), "Data is tempered") << text;
  }
}

TEST_F(EncryptionTest, ForeignCharactersAreSkipped) {
  std::string value = cipher.encrypt("9876");
  // The later position is filled first, so that the second insertion does not shift it. Characters
  // outside the Base64 alphabet have to be passed over when decoding.
  value.insert(50, "\n");
  value.insert(10, " \r\n*");
  EXPECT_EQ(cipher.decrypt(value), "9876");
}

TEST_F(EncryptionTest, NothingDecipheredIsLogged) {
  cipher.decrypt(cipher.encrypt("secret-5555"));
  EXPECT_FALSE(loggedLineContaining("secret-5555"));
}

TEST(RandomAlphanumericStringTest, DrawsFromLettersAndDigits) {
  const auto text = randomAlphanumericString(500);
  EXPECT_EQ(text.size(), 500u);
  // The cast matters: isalnum is undefined for negative values, which a plain char can hold.
  for (char c : text) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)));
  EXPECT_EQ(randomAlphanumericString(0), "");
}

}  // namespace
}  // namespace app
