/*
 * Describes the registration reply: the outer struct holds one participant record under "data",
 * whose members are all optional. A new session can take its token and ids from here once their
 * presence is checked.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/coding/codable.h"
#include "src/network/authority.h"

namespace app {

// The newly registered participant. `dateOfBirth` stays the back end's text.
struct SignupData {
  std::optional<std::string> authToken;
  std::optional<std::string> message;
  std::optional<std::string> email;
  std::optional<std::string> firstName;
  std::optional<std::string> lastName;
  std::optional<std::string> phoneNumber;
  std::optional<std::string> healthConditions;
  // Authority is shared with the sign-in record through the included header, so changing it
  // affects both replies.
  std::optional<std::vector<Authority>> authority;
  std::optional<std::string> dateOfBirth;
  std::optional<std::int64_t> userId;
  std::optional<std::int64_t> studyId;
  // This and the next two have three states: absent, false and true. Testing the optional itself
  // asks whether a value came, so a received false passes.
  std::optional<bool> pushEnabled;
  std::optional<bool> studyInviteEnabled;
  std::optional<bool> emailEnabled;
};
VELM_CODABLE(SignupData, (authToken, "authToken"), (message, "message"), (email, "email"), (firstName, "firstName"),
             (lastName, "lastName"), (phoneNumber, "phoneNumber"), (healthConditions, "healthConditions"),
             (authority, "authority"), (dateOfBirth, "dateOfBirth"), (userId, "userId"), (studyId, "studyId"),
             (pushEnabled, "pushEnabled"), (studyInviteEnabled, "studyInviteEnabled"), (emailEnabled, "emailEnabled"));

// The reply of UserRegister.
struct SignupSuccessModel {
  SignupData data;
};
VELM_CODABLE(SignupSuccessModel, (data, "data"));

}  // namespace app
