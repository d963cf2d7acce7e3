#pragma once

#include <cstddef>
#include <string>

namespace study_server {

// Random bytes from the system's source, as hexadecimal text: tokens and salts.
std::string randomHex(std::size_t bytes);
// A password as it is kept: PBKDF2-HMAC-SHA256 with the account's salt, in hexadecimal.
std::string passwordHash(const std::string& password, const std::string& salt);
// Whether a secret given matches the one expected, in a time that tells nothing of where they
// differ.
bool sameSecret(const std::string& expected, const std::string& given);
// The app's words for the password rule, shown where the server refuses a password by it.
inline constexpr const char* passwordRuleText =
    "Password must be a minimum of 8 characters and should contain at least 1 special character, 1 lowercase "
    "letter and uppercase letter, and 1 number.";
// Whether a password meets the rule of the app's registration: 8 to 128 characters, letters,
// digits and the symbols $@!%*?&# only, with a lower-case and an upper-case letter, a digit and a
// symbol.
bool meetsPasswordRule(const std::string& password);
// A token as it is kept, so the database alone opens nothing: its SHA-256 in hexadecimal.
std::string tokenDigest(const std::string& token);

}  // namespace study_server
