/*
 * Carries the reply to a code check: a participant record under "data" holding the token, a
 * message, name fields and the authorities. The record's members are all optional, so a decoded
 * reply does not by itself prove that a token came.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/coding/codable.h"
#include "src/network/authority.h"

namespace app {

// The verified participant; code entry reads only `authToken`.
struct OTPDataClass {
  // Test for a value before use; `data` exists even when this is empty.
  std::optional<std::string> authToken;
  std::optional<std::string> message;
  std::optional<std::string> email;
  std::optional<std::string> firstName;
  std::optional<std::string> lastName;
  std::optional<std::vector<Authority>> authority;
};
VELM_CODABLE(OTPDataClass, (authToken, "authToken"), (message, "message"), (email, "email"), (firstName, "firstName"),
             (lastName, "lastName"), (authority, "authority"));

// The reply of VerifyOTP.
struct OTPSuccessModel {
  OTPDataClass data;
};
VELM_CODABLE(OTPSuccessModel, (data, "data"));

}  // namespace app
