#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace study_server {

using nlohmann::ordered_json;

// Thrown by a handler for a request it cannot carry out; the server answers the status with the
// message in the error envelope.
struct CallError {
  int status;
  std::string message;
};

// A picture or recording a call carries, checked and written to a file before its handler runs.
struct StagedMedia {
  std::string storedName;  // empty when it did not pass
  std::int64_t bytes = 0;
  std::int64_t seconds = 0;  // a recording's length
  std::optional<CallError> refusal;
};

// A whole decimal number, its sign included, with nothing around it; none for any other text.
std::optional<std::int64_t> wholeNumber(std::string_view text);
// An id as the back end writes it and the app sends it back: ASCII digits alone, without a sign,
// a blank or a leading zero ("0" itself, the app's absent id, included), at most 2^63 − 1; none
// for any other text, "05", "-1", "+1", " 1" and "1.0" among them.
std::optional<std::int64_t> idNumber(std::string_view text);

// The headers in which our phone tells what a back end that does not know them ignores: the
// time zone that split the health days of an upload, a survey answer the participant emptied
// ("true") and the photograph task a head-area estimate was given for.
inline constexpr const char* healthZoneHeader = "X-Health-Day-Zone";
inline constexpr const char* answerClearedHeader = "X-Answer-Cleared";
inline constexpr const char* taskIdHeader = "X-Task-Id";
inline constexpr const char* toldHeaders[] = {healthZoneHeader, answerClearedHeader, taskIdHeader};

// One call as a handler sees it: who made it, its fields and what follows the path prefix.
struct Call {
  std::string method;
  std::string path;
  // Set when the call carried a valid bearer token.
  std::optional<std::int64_t> userId;
  std::optional<std::string> token;
  // The caller's network address: the connection's, or the caller a trusted proxy names.
  std::string address;
  // The JSON body's members, or the URL query's, as the app sent them.
  ordered_json fields = ordered_json::object();
  std::map<std::string, std::string> query;
  // The number and text in a path such as "userVoiceDiary/getUserVoiceDiaries/12".
  std::optional<std::int64_t> pathNumber;
  std::string pathText;
  // What our phone tells beside the documented members, by header name (`toldHeaders`).
  std::map<std::string, std::string> told;
  // What the call tells under the header `name`; empty when it tells nothing there.
  std::string toldText(const char* name) const;
  // Its pictures and recordings by field, as the check outside the lock left them.
  std::map<std::string, StagedMedia> media;

  // A field as text: strings as they are, numbers written out, anything else empty.
  std::string text(const std::string& key) const;
  std::optional<std::int64_t> number(const std::string& key) const;
  // The files its pictures and recordings were written to.
  std::vector<std::string> writtenFiles() const;
  // The same call with `replacing` as its fields: one part of a larger body (a day of the
  // health upload) handled as a call of its own, without copying the rest of the body.
  Call withFields(ordered_json replacing) const;
};

struct Reply {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
  // A stored file to send as the body in place of `body`: it is read and sent after the lock
  // is let go, so a large one holds nobody else.
  std::filesystem::path file{};
};

// JSON text of a value; bytes that are not UTF-8 become replacement characters.
std::string written(const ordered_json& value);

// The reason a call whose handling failed is answered 500 with.
inline constexpr const char* faultReason = "Something went wrong. Please try again later.";

// The reply shapes every call shares.
Reply dataReply(const ordered_json& data);
Reply failureReply(int status, const std::string& message);
// {"data": {"isSuccess": true, "responseMessage": ...}}
Reply acknowledgement(const std::string& message);

// A call without a live session: the error envelope with code 401, on which the app's screens
// send the participant back to sign-in.
CallError sessionEnded();

}  // namespace study_server
