#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "platform/net/url_error.h"
#include "src/network/data_view_model.h"

namespace app::decoding_test {

// What one decoding operation answered, with the number of callbacks.
struct Outcome {
  enum class Kind { model, failure, text, nothing };
  int calls = 0;
  Kind kind = Kind::nothing;
  std::optional<std::string> text;
  // The error envelope's code, when a failure came.
  std::optional<std::int64_t> failureCode;
};

inline const char* toString(Outcome::Kind kind) {
  switch (kind) {
    case Outcome::Kind::model:
      return "model";
    case Outcome::Kind::failure:
      return "failure";
    case Outcome::Kind::text:
      return "text";
    case Outcome::Kind::nothing:
      break;
  }
  return "nothing";
}

inline std::ostream& operator<<(std::ostream& out, const Outcome& outcome) {
  out << outcome.calls << " call(s), " << toString(outcome.kind);
  if (outcome.text) out << " \"" << *outcome.text << "\"";
  return out;
}

// Records what a standard callback received. Only the logout fills two of the three (the flag
// and its text).
template <typename Model>
ModelCallback<Model> recorder(Outcome& outcome, std::optional<Model>* model = nullptr) {
  return [&outcome, model](std::optional<Model> value, std::optional<FailureModel> failure,
                           std::optional<std::string> text) {
    ++outcome.calls;
    const int filled = value.has_value() + failure.has_value() + text.has_value();
    if constexpr (!std::is_same_v<Model, bool>) {
      EXPECT_LE(filled, 1) << "at most one of the three is filled";
    }
    outcome.kind = value     ? Outcome::Kind::model
                   : failure ? Outcome::Kind::failure
                   : text    ? Outcome::Kind::text
                             : Outcome::Kind::nothing;
    outcome.text = std::move(text);
    if (failure) outcome.failureCode = failure->error.code;
    if (model) *model = std::move(value);
  };
}

template <typename Model>
using EntryPoint = void (*)(const ReplyBody&, const ReplyResponse&, const ReplyFailure&,
                            const ModelCallback<Model>&);

// Runs an entry point on one reply.
using Run = std::function<Outcome(const ReplyBody&, const ReplyFailure&)>;

template <typename Model>
Run run(EntryPoint<Model> entryPoint) {
  return [entryPoint](const ReplyBody& body, const ReplyFailure& failure) {
    Outcome outcome;
    entryPoint(body, std::nullopt, failure, recorder<Model>(outcome));
    return outcome;
  };
}

inline ReplyBody body(std::string_view text) { return platform::dataFromString(text); }

// What a reply that is not the expected JSON reads as.
inline const std::string wrongFormat = "The data couldn't be read because it isn't in the correct format.";

inline RequestError timedOut() { return RequestError::transport(platform::URLError(platform::URLError::Code::timedOut)); }

}  // namespace app::decoding_test
