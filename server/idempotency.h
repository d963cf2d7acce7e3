#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "server/call.h"
#include "server/handlers.h"
#include "server/study_state.h"

namespace study_server {

// A request that records something carries an `Idempotency-Key` header: a random text the app
// makes for one thing the participant gives (a questionnaire step from the question on screen, a
// form's submission) and sends with every try of it. The server keeps each participant's keys for
// two days. A request whose key is kept is a repeat: it changes nothing further and is answered
// as the first was; when it says something else, its words take the place of what the first one
// stored (the same question's answer, the same record), and it is still answered as the first.
// A request without a key is carried out as it comes.

// What a keyed request makes, noted as it goes, and on a repeat what its first try made, so the
// code that makes a thing (a record, a questionnaire's answer) replaces that one instead.
class KeyedRequest {
 public:
  // `madeBefore`: what the first try noted; an empty object on a first try.
  explicit KeyedRequest(ordered_json madeBefore);

  // On a repeat, the id the first try made of `what` at this point (its first such, then its
  // second...); none on a first try or once the first try's run out.
  std::optional<std::int64_t> earlier(const std::string& what);
  // Notes that this request made (or replaced) `id` of `what`.
  void made(const std::string& what, std::int64_t id);
  const ordered_json& madeNow() const { return madeNow_; }

 private:
  ordered_json madeBefore_;
  std::map<std::string, std::size_t> taken_;
  ordered_json madeNow_ = ordered_json::object();
};

// Answers a signed-in participant's call that came with `key` once, as above; a call without a
// key, without a participant or a GET goes straight to `handler`.
Reply answerOnce(StudyState& state, const std::string& key, const Call& call, Handler handler);

// How long a key is kept, in seconds.
inline constexpr std::int64_t requestKeyLifetime = 2 * 24 * 60 * 60;

}  // namespace study_server
