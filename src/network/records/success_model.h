/*
 * Describes the sign-in reply, one participant record under "data". It has the members of the
 * registration record and adds the status, the image fields and tasksCreated. The two are separate
 * types, so a field meant for both has to be added in both places, as a member and in the macro
 * list.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/coding/codable.h"
#include "src/network/authority.h"

namespace app {

// The signed-in participant as the back end reports it; any field may be missing.
struct LoginDataClass {
  std::optional<std::string> authToken;
  std::optional<std::string> message;
  std::optional<std::string> email;
  std::optional<std::string> firstName;
  std::optional<std::string> dateOfBirth;
  std::optional<std::string> lastName;
  std::optional<std::string> phoneNumber;
  std::optional<std::string> status;
  std::optional<std::string> imageUrl;
  std::optional<std::string> imageName;
  std::optional<std::string> healthConditions;
  // Zero is a value like any other here; an id that did not come is nullopt.
  std::optional<std::int64_t> userId;
  std::optional<std::int64_t> studyId;
  std::optional<std::vector<Authority>> authority;
  // For these flags, testing the optional asks whether a value came and not whether it is true.
  // Choose a default for the absent case before using one.
  std::optional<bool> pushEnabled;
  std::optional<bool> studyInviteEnabled;
  std::optional<bool> emailEnabled;
  std::optional<bool> tasksCreated;
};
VELM_CODABLE(LoginDataClass, (authToken, "authToken"), (message, "message"), (email, "email"),
             (firstName, "firstName"), (dateOfBirth, "dateOfBirth"), (lastName, "lastName"),
             (phoneNumber, "phoneNumber"), (status, "status"), (imageUrl, "imageUrl"), (imageName, "imageName"),
             (healthConditions, "healthConditions"), (userId, "userId"), (studyId, "studyId"),
             (authority, "authority"), (pushEnabled, "pushEnabled"), (studyInviteEnabled, "studyInviteEnabled"),
             (emailEnabled, "emailEnabled"), (tasksCreated, "tasksCreated"));

// The sign-in reply.
struct SuccessModel {
  LoginDataClass data;
};
VELM_CODABLE(SuccessModel, (data, "data"));

}  // namespace app
