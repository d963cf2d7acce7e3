#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/net/http_headers.h"

namespace app {

// A request that records something names the thing it records with a random key, so the back end
// knows a repeat by its key, never by its words: sent again after a failure it carries the same
// key, and the back end changes nothing further (or replaces what the first one stored).
inline constexpr std::string_view idempotencyKeyHeader = "Idempotency-Key";

// 32 hex digits from the platform's secure random.
std::string newIdempotencyKey();

// Puts the key on a request's headers; no key leaves them as they are.
void addIdempotencyKey(platform::HTTPHeaders& headers, const std::optional<std::string>& key);

// The key of one form's submission: the same on every Submit until one succeeds, a new one for
// the submission after that.
class SubmissionKey {
 public:
  const std::string& key();
  // The back end has recorded the submission: the next Submit records a new thing.
  void succeeded() { key_.reset(); }

 private:
  std::optional<std::string> key_;
};

// The key of a questionnaire's steps from the question on screen: whatever is sent from it (Next,
// Previous, the alert's Retry, a changed answer) names the same step until a reply to a step from
// that question comes, so a step sent again after its reply was lost, in either direction, is
// known for a repeat and never answers another question. A reply brings the next question, and
// with it a new key.
class QuestionnaireStepKeys {
 public:
  const std::string& key() { return step_.key(); }
  void replyArrived() { step_.succeeded(); }

 private:
  SubmissionKey step_;
};

}  // namespace app
