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
// key two days, by its digest, with the call's route, the digest of its bytes, its reply (sealed
// under the key, since a registration's names a live session's token) and the rows its handler
// changed, when the call was accepted and changed something. A call whose key is kept is a repeat:
// - saying the same bytes, it changes nothing and is answered with the first reply, even when the
//   first ended the session it came with (a sign-out, a withdrawal);
// - saying something else, it is a correction, carried out as its call's rule says
//   (corrections.h): the first's changes undone and the new words carried out, or the new words
//   carried out over the first's. The undo and the new words are one act: a refused correction
//   (any refusal, returned or thrown) leaves everything as the first left it. An undo is refused
//   (409, with the reason in the words of the call refused) once a later act of the first's run
//   is recorded, where a row the first changed has changed since or a row it made is named by
//   one made since, and for a key an earlier server kept. An undo never brings back a session or
//   a code the first ended, nor the password it replaced unless the new words name it;
// - sent on another route than its first, it is refused (422), with a session or without.
// A key of a call made without a session answers only the same bytes (but a registration's,
// corrected until its account is verified), and is counted against its caller's address.
struct CallKey {
  std::string key;          // as the caller sent it: it opens the kept reply
  std::string keyDigest;    // what the server keeps it by
  std::string route;        // the method and path it was sent to
  std::string fingerprint;  // the digest of its method, path, query, body bytes and told headers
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
  bool correctable = true;  // whether its key may still undo it
  bool keptBeforeUpgrade = false;  // kept by an earlier server, under other rules: it undoes nothing
};

// The kept call `key` names for this caller: one made with the same bearer token, or by the
// participant `owner` whose signed-in session the caller holds (a session still waiting for its
// code may be a stranger's with the password, and meets only its own keys); for a call without
// a token, one that said the same bytes, or on the same route where `handler` is corrected
// without a session.
std::optional<KeptCall> keptCall(StudyState& state, const CallKey& key, std::optional<std::int64_t> owner,
                                 Handler handler);
// The answer a kept call gives `call` outright: its first reply to the same bytes, a refusal on
// another route; none for other words, which correct it.
std::optional<Reply> keptAnswer(const KeptCall& kept, const CallKey& key, const Call& call);
// Whether the kept call ended the session of `token` (a sign-out, a withdrawal).
bool endedSessionOf(const KeptCall& kept, const std::string& token);
// The keys of an account that goes, and of the registration from `registeredFrom` that made it:
// none can answer for it or undo into it, nor into an account given its id anew.
void forgetKeysOfAccount(StudyState& state, std::int64_t userId, const std::string& registeredFrom);

// Carries out a call with `key` once, as above, meeting the keys kept for its token or `owner`
// (as `keptCall`); a call without a key goes straight to `handler`.
Reply answerOnce(StudyState& state, const std::optional<CallKey>& key, const Call& call,
                 std::optional<std::int64_t> owner, Handler handler);

// How long a key is kept, in seconds.
inline constexpr std::int64_t requestKeyLifetime = 2 * 24 * 60 * 60;
// The most keys kept for calls made without a session from one address; past it the oldest go.
inline constexpr std::int64_t sessionlessKeysPerAddress = 100;

}  // namespace study_server
