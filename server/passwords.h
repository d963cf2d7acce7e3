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
// A token as it is kept, so the database alone opens nothing: its SHA-256 in hexadecimal.
std::string tokenDigest(const std::string& token);

}  // namespace study_server
