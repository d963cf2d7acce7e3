#pragma once

#include <map>
#include <string>

#include "server/call.h"
#include "server/routes.h"
#include "server/study_state.h"

namespace study_server {

struct CallKey;

// A request as it arrived, before any of it is trusted.
struct Request {
  std::string method;
  std::string path;
  std::map<std::string, std::string> query;
  std::string authorization;  // the Authorization header
  std::string body;
  // A multipart form's parts by name, when the body was one.
  std::optional<std::map<std::string, std::string>> parts;
  std::string address;  // the caller's network address (caller_address.h)
  std::string idempotencyKey;  // the Idempotency-Key header (idempotency.h)
  // The headers by which our phone tells more than a call's documented members, by name.
  std::map<std::string, std::string> told = {};
};

// Finds the call a request names, reads its fields and its bearer, and answers it: the one
// place every request passes, whatever carried it. Logs method, path, status and sizes only.
class Dispatcher {
 public:
  explicit Dispatcher(StudyState& state) : state_(state) {}
  Reply answer(const Request& request);
  // The refusal of a request whose body is not yet read that its body could not change: a call
  // that needs a session its bearer does not hold, with no key a kept call could answer it under.
  std::optional<CallError> refusalBeforeBody(const Request& request);

 private:
  Reply dispatch(const Request& request, Call& call);
  // The call's key and session, under the lock: the kept reply of a repeat of the same bytes,
  // else whether its bearer may make the call (a repeat of a call that ended its session may).
  // `keysOwner` is the participant whose kept calls the caller may meet (idempotency.h).
  std::optional<Reply> admit(const Request& request, const Route& route, const std::optional<CallKey>& key, Call& call,
                             std::optional<std::int64_t>& keysOwner);
  StudyState& state_;
};

}  // namespace study_server
