/*
 * Carries the account record that comes back from a profile edit, with an optional error beside
 * it. The record's own fields are optional apart from `roles`, so a caller can tell a field
 * without a value from an empty text. `data` itself is not optional, so its presence says nothing
 * about success; `error` has to be looked at separately.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/coding/codable.h"

namespace app {

struct Role {
  std::int64_t id = 0;
  std::string name;
};
VELM_CODABLE(Role, (id, "id"), (name, "name"));

// The account record of the profile edit reply.
struct DataClass {
  std::optional<std::string> createdBy;
  std::optional<std::string> createdDate;
  std::optional<std::string> lastModifiedBy;
  std::optional<std::string> lastModifiedDate;
  std::optional<std::int64_t> id;
  std::optional<std::string> firstName;
  std::optional<std::string> lastName;
  std::optional<std::string> email;
  std::optional<std::string> phoneNumber;
  std::optional<std::string> phoneCode;
  std::optional<std::string> userStatus;
  std::optional<std::string> authToken;
  // The key is spelled the same way, and it is the key string that must match the JSON.
  std::optional<std::string> devideId;
  std::optional<std::string> studyWeek;
  std::optional<std::string> imageUrl;
  std::optional<std::string> imageName;
  // A plain list, so an empty one cannot be told apart from one that was never filled.
  std::vector<Role> roles;
};
VELM_CODABLE(DataClass, (createdBy, "createdBy"), (createdDate, "createdDate"), (lastModifiedBy, "lastModifiedBy"),
             (lastModifiedDate, "lastModifiedDate"), (id, "id"), (firstName, "firstName"), (lastName, "lastName"),
             (email, "email"), (phoneNumber, "phoneNumber"), (phoneCode, "phoneCode"), (userStatus, "userStatus"),
             (authToken, "authToken"), (devideId, "devideId"), (studyWeek, "studyWeek"), (imageUrl, "imageUrl"),
             (imageName, "imageName"), (roles, "roles"));

// Code 0 with an empty message is merely the default state; whether an error came is told by the
// optional that holds this.
struct Error1 {
  std::int64_t code = 0;
  std::string message;
};
VELM_CODABLE(Error1, (code, "code"), (message, "message"));

// The reply of the profile edit upload; it may carry the record and an error together.
struct MyAccountDataModel {
  DataClass data;
  std::optional<Error1> error;
};
VELM_CODABLE(MyAccountDataModel, (data, "data"), (error, "error"));

}  // namespace app
