#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/cloud/auth.h"
#include "platform/foundation/date.h"

namespace app {

// The sender name's two fields of a chat message.
struct SenderName {
  std::string firstName;
  std::string lastName;
};

// The chat user's display name, split at blanks: the first word is the first name and every
// further word (joined by one blank) the last name, so no part of a longer name is lost. Without
// one, the account's own first and last names; on a phone that has not stored them, the stored
// "userName" split the same way.
SenderName chatSenderName(const std::optional<platform::CloudUser>& user);

// The name a picked file is shown under: the last piece of its address, as it stands (percent
// escapes included).
std::string chatFileName(const std::string& fileURL);
// The name it is stored under: that piece percent-decoded, keeping only letters, digits, ".",
// "_" and "-", so it never leaves the participant's folder.
std::string chatStorageName(const std::string& fileURL);

// A text or image message: the seven fields the participant's app writes.
nlohmann::json chatTextMessage(const SenderName& sender, const std::string& uid, const std::string& imgPath,
                               const std::string& text);
// An attachment message: the nine fields.
nlohmann::json chatAttachmentMessage(const SenderName& sender, const std::string& uid,
                                     const std::string& attachmentPath, const std::string& attachmentName);

// The message's field when it holds text; none otherwise.
std::optional<std::string> textField(const nlohmann::json& fields, const char* key);
// The message's "createdAt" when it is a time stamp.
std::optional<platform::Date> createdAt(const nlohmann::json& fields);

}  // namespace app
