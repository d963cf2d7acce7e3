/*
 * Reads values out of a call and builds the JSON replies. Lookups go through text(), which prefers
 * the body to the query, and number() parses what text() returns, so 12 and "12" in the body read
 * alike. Replies wrap their content in a data or an error envelope, and written() serialises both.
 */
#include "server/call.h"

#include <algorithm>
#include <charconv>

namespace study_server {

std::string Call::text(const std::string& key) const {
  if (const auto found = fields.find(key); found != fields.end()) {
    if (found->is_string()) return found->get<std::string>();
    if (found->is_number() || found->is_boolean()) return found->dump();
  }
  // Also reached when the body has the key but holds null, an array or an object.
  if (const auto found = query.find(key); found != query.end()) return found->second;
  return "";
}

std::string Call::toldText(const char* name) const {
  const auto found = told.find(name);
  return found == told.end() ? std::string() : found->second;
}

std::optional<std::int64_t> wholeNumber(std::string_view text) {
  std::int64_t number = 0;
  const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), number);
  // from_chars stops at the first character it cannot use, so "12a" parses as 12 and only the end
  // check refuses it. Overflow is reported through failure.
  if (text.empty() || failure != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return number;
}

std::optional<std::int64_t> idNumber(std::string_view text) {
  const bool digitsAlone =
      !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  // The digit test is needed because wholeNumber would accept "-1"; the size test lets "0" itself
  // through.
  if (!digitsAlone || (text.size() > 1 && text.front() == '0')) return std::nullopt;
  // None past 2^63 − 1.
  return wholeNumber(text);
}

std::optional<std::int64_t> Call::number(const std::string& key) const { return wholeNumber(text(key)); }

Call Call::withFields(ordered_json replacing) const {
  Call part;
  part.method = method;
  part.path = path;
  part.userId = userId;
  part.token = token;
  part.address = address;
  part.fields = std::move(replacing);
  part.query = query;
  part.pathNumber = pathNumber;
  part.pathText = pathText;
  part.media = media;
  return part;
}

std::vector<std::string> Call::writtenFiles() const {
  std::vector<std::string> names;
  for (const auto& [key, staged] : media) {
    // An entry without a stored name has no file to list.
    if (!staged.storedName.empty()) names.push_back(staged.storedName);
  }
  return names;
}

// Text that is not UTF-8 (a multipart part's bytes) is written with replacement characters
// rather than failing the whole reply.
std::string written(const ordered_json& value) { return value.dump(-1, ' ', false, ordered_json::error_handler_t::replace); }

Reply dataReply(const ordered_json& data) { return Reply{200, written(ordered_json{{"data", data}})}; }

// The status goes out twice, as the reply's own and as the envelope's code.
Reply failureReply(int status, const std::string& message) {
  return Reply{status, written(ordered_json{{"error", {{"code", status}, {"message", message}}}})};
}

CallError sessionEnded() { return CallError{401, "Your session has expired. Please log in again."}; }

Reply acknowledgement(const std::string& message) {
  return dataReply({{"isSuccess", true}, {"responseMessage", message}});
}

}  // namespace study_server
