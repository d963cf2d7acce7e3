/*
 * Describes the list of support tickets under "data". The ticket members are optional, while the
 * list itself is a plain vector, so it can be looped over without a presence check, but the fields
 * of a ticket cannot be read without one.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/coding/codable.h"

namespace app {

// One support ticket the participant filed.
struct SupportModel {
  std::optional<std::string> date;
  std::optional<std::string> fileName;
  std::optional<std::string> createdDate;
  // The path the ticket form fetches the attached picture with.
  std::optional<std::string> attachment;
  std::optional<std::string> createdBy;
  std::optional<std::string> lastModifiedDate;
  std::optional<std::string> lastModifiedBy;
  std::optional<std::string> description;
  std::optional<std::string> title;
  std::optional<std::int64_t> userID;
  std::optional<std::int64_t> ticketID;
};
// The members ending in ID use keys ending in "Id": userID goes with "userId" and ticketID with
// "ticketId". A new member needs its own pair in this list.
VELM_CODABLE(SupportModel, (date, "date"), (fileName, "fileName"), (createdDate, "createdDate"),
             (attachment, "attachment"), (createdBy, "createdBy"), (lastModifiedDate, "lastModifiedDate"),
             (lastModifiedBy, "lastModifiedBy"), (description, "description"), (title, "title"), (userID, "userId"),
             (ticketID, "ticketId"));

// The reply of FetchTicketList.
struct SupportDataModel {
  std::vector<SupportModel> data;
};
VELM_CODABLE(SupportDataModel, (data, "data"));

}  // namespace app
