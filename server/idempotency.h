#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "server/call.h"
#include "server/dispatcher.h"
#include "server/handlers.h"
#include "server/study_state.h"

namespace study_server {

// A call that records something carries an `Idempotency-Key` header: a random text the app makes
// for one thing the participant gives (a questionnaire step from the question on screen, a form's
// submission, one photograph of one view) and sends with every try of it. The server keeps each
// key two days with the call's route, the digest of its bytes, its reply and the rows its handler
// changed. A call whose key is kept is a repeat:
// - saying the same bytes, it changes nothing and is answered with the first reply, even when the
//   first ended the session it came with (a sign-out, a withdrawal);
// - saying something else, the first one's changes are undone and the call is carried out anew,
//   so the server stands as if only the new words had been sent and the reply tells that state.
//   Where a row the first changed has changed since, the call is refused (409) with the reason;
// - sent on another route than its first, it is refused (422).
// A key of a call made without a session is bound to its exact bytes; a refused call keeps none.
struct CallKey {
  std::string key;
  std::string route;        // the method and path it was sent to
  std::string fingerprint;  // the digest of its method, path, query and body bytes
  std::string tokenDigest;  // the digest of its bearer token; empty when it carried none
};

// The key a request carries, its digests made from the bytes as they came: before the server's
// lock is taken, since a large body takes time. None for a GET or a request without a key; an
// unusable key is refused with a CallError.
std::optional<CallKey> callKeyOf(const Request& request);

// What the server kept of a keyed call's first try.
struct KeptCall {
  std::int64_t id = 0;
  std::string route;
  std::string fingerprint;
  std::optional<std::int64_t> userId;
  Reply reply;
  std::string changes;  // the changeset its handler made
};

// The kept call `key` names for this caller: one made with the same bearer token, or by the
// participant `userId` of the caller's live session; for a call without a token, one that said
// the same bytes.
std::optional<KeptCall> keptCall(StudyState& state, const CallKey& key, std::optional<std::int64_t> userId);
// Whether the kept call ended the session of `token` (a sign-out, a withdrawal).
bool endedSessionOf(const KeptCall& kept, const std::string& token);

// Carries out a call with `key` once, as above; a call without a key goes straight to `handler`.
Reply answerOnce(StudyState& state, const std::optional<CallKey>& key, const Call& call, Handler handler);

// How long a key is kept, in seconds.
inline constexpr std::int64_t requestKeyLifetime = 2 * 24 * 60 * 60;

}  // namespace study_server
