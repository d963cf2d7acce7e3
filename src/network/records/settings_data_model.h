/*
 * Describes the account record that comes back when settings are updated. The outer struct holds
 * the record found under "data", and the macro lists tie members to JSON keys. The record's
 * members are all optional, so a reader must tell an absent value from a false, zero or empty one.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/coding/codable.h"
#include "src/network/records/my_account_data_model.h"
#include "src/network/records/json_null.h"

namespace app {

// The account record of the settings reply. Unlike the profile edit record, "createdBy" and
// "studyWeek" are always null here, and anything else there is refused.
struct SettingsModel {
  // If the back end starts to send a real value here or in studyWeek, the member's type has to
  // change with it.
  std::optional<JSONNull> createdBy;
  std::optional<std::string> createdDate;
  std::optional<std::string> lastModifiedBy;
  std::optional<std::string> lastModifiedDate;
  std::optional<std::int64_t> id;
  std::optional<std::string> firstName;
  std::optional<std::string> lastName;
  std::optional<std::string> email;
  std::optional<std::string> phoneNumber;
  std::optional<std::string> phoneCode;
  // "DEACTIVE" ends the session.
  std::optional<std::string> userStatus;
  std::optional<std::string> authToken;
  std::optional<std::string> devideID;
  std::optional<JSONNull> studyWeek;
  std::optional<std::string> imageURL;
  std::optional<std::string> imageName;
  // An absent list and an empty one are different states. Role comes from an included header, so a
  // change to its coding reaches this reply too.
  std::optional<std::vector<Role>> roles;
  std::optional<bool> emailEnabled;
  std::optional<bool> studyInviteEnabled;
  std::optional<bool> pushEnabled;
};
// The keys are the wire spelling: devideID goes with "devideId" and imageURL with "imageUrl".
VELM_CODABLE(SettingsModel, (createdBy, "createdBy"), (createdDate, "createdDate"),
             (lastModifiedBy, "lastModifiedBy"), (lastModifiedDate, "lastModifiedDate"), (id, "id"),
             (firstName, "firstName"), (lastName, "lastName"), (email, "email"), (phoneNumber, "phoneNumber"),
             (phoneCode, "phoneCode"), (userStatus, "userStatus"), (authToken, "authToken"),
             (devideID, "devideId"), (studyWeek, "studyWeek"), (imageURL, "imageUrl"), (imageName, "imageName"),
             (roles, "roles"), (emailEnabled, "emailEnabled"), (studyInviteEnabled, "studyInviteEnabled"),
             (pushEnabled, "pushEnabled"));

// The reply of UpdateSettings.
struct SettingsDataModel {
  SettingsModel data;
};
VELM_CODABLE(SettingsDataModel, (data, "data"));

}  // namespace app
