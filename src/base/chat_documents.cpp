/*
 * Shapes chat data for the message collection and the file storage, and reads fields back from
 * messages. The sender's name is taken from the first source that is present and goes into the
 * message builders with the user's id. File names come in two stages: the last piece of the
 * address for display, then a decoded and filtered form of that piece for storage.
 */
#include "src/base/chat_documents.h"

#include <cctype>
#include <sstream>
#include <vector>

#include "platform/cloud/timestamp.h"
#include "src/base/account_names.h"
#include "src/base/session_store.h"

namespace app {

namespace {

// Runs of blanks yield empty pieces, which are dropped: " Ann  Lee " gives "Ann" and "Lee". Other
// white space, such as a tab, does not split.
std::vector<std::string> words(const std::string& name) {
  std::vector<std::string> pieces;
  std::istringstream stream(name);
  std::string piece;
  while (std::getline(stream, piece, ' ')) {
    if (!piece.empty()) pieces.push_back(piece);
  }
  return pieces;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string percentDecoded(const std::string& text) {
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // An escape is decoded only when two hex digits follow: "%2F" becomes 2 * 16 + 15 = 47, a
    // slash, while "%zz" or a trailing "%4" is copied unchanged.
    if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
      decoded += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 2;
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

}  // namespace

SenderName chatSenderName(const std::optional<platform::CloudUser>& user) {
  std::string name;
  // A display name that is present but empty still takes precedence over the stored names, and
  // both fields then stay empty.
  if (user && user->displayName) {
    name = *user->displayName;
  } else if (auto account = storedAccountNames()) {
    return {account->firstName, account->lastName};
  } else if (auto stored = Stored::userName.value()) {
    name = *stored;
  }
  const auto pieces = words(name);
  SenderName sender;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (i == 0) {
      sender.firstName = pieces[i];
    } else {
      sender.lastName += (sender.lastName.empty() ? "" : " ") + pieces[i];
    }
  }
  return sender;
}

std::string chatFileName(const std::string& fileURL) {
  // Trailing slashes are skipped first, so "docs/a%20b.pdf/" still gives "a%20b.pdf"; an empty
  // address or one of slashes alone gives the empty text.
  const auto end = fileURL.find_last_not_of('/');
  if (end == std::string::npos) return "";
  const auto slash = fileURL.find_last_of('/', end);
  const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  return fileURL.substr(start, end - start + 1);
}

std::string chatStorageName(const std::string& fileURL) {
  std::string name;
  // Decoding has to precede filtering: "a%2Fb.pdf" becomes "a/b.pdf" and then "ab.pdf", whereas
  // filtering first would leave "a2Fb.pdf". The unsigned type keeps bytes above 127 within the
  // range std::isalnum accepts.
  for (unsigned char c : percentDecoded(chatFileName(fileURL))) {
    if (std::isalnum(c) || c == '.' || c == '_' || c == '-') name += static_cast<char>(c);
  }
  return name;
}

nlohmann::json chatTextMessage(const SenderName& sender, const std::string& uid, const std::string& imgPath,
                               const std::string& text) {
  // The server fills in "createdAt" when it stores the message. `ChatMessageStore::listen` orders
  // by that field, and Firestore leaves documents without it out of such a query, so each kind of
  // message must carry it.
  return {{"firstName", sender.firstName},
          {"lastName", sender.lastName},
          {"imgPath", imgPath},
          {"text", text},
          {"createdAt", platform::FieldValue::serverTimestamp()},
          {"userId", uid},
          {"adminRead", false}};
}

nlohmann::json chatAttachmentMessage(const SenderName& sender, const std::string& uid,
                                     const std::string& attachmentPath, const std::string& attachmentName) {
  return {{"firstName", sender.firstName},
          {"lastName", sender.lastName},
          {"imgPath", ""},
          {"attachmentPath", attachmentPath},
          {"attachmentName", attachmentName},
          {"text", ""},
          {"createdAt", platform::FieldValue::serverTimestamp()},
          {"userId", uid},
          {"adminRead", false}};
}

std::optional<std::string> textField(const nlohmann::json& fields, const char* key) {
  if (!fields.is_object()) return std::nullopt;
  const auto found = fields.find(key);
  if (found == fields.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

std::optional<platform::Date> createdAt(const nlohmann::json& fields) {
  if (!fields.is_object()) return std::nullopt;
  const auto found = fields.find("createdAt");
  if (found == fields.end()) return std::nullopt;
  return platform::Timestamp::date(*found);
}

}  // namespace app
