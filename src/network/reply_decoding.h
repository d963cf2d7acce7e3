#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/foundation/coding/decoding_error.h"
#include "platform/foundation/coding/json_decoder.h"
#include "src/network/decoding_settings.h"
#include "src/network/records/failure_model.h"
#include "src/network/reply_callbacks.h"

namespace app {

// What the envelope tests decided for one reply.
struct ReplyJudgement {
  enum class Outcome {
    model,    // decode the call's model from `tree`
    failure,  // decode the error envelope from `tree`
    text      // call back with `text` alone (which may be none)
  };
  Outcome outcome = Outcome::text;
  nlohmann::json tree;
  std::optional<std::string> text;
};

// Reads the body and runs the envelope tests and the fallback that `settings` name.
ReplyJudgement judgeReply(const DecodingSettings& settings, const ReplyBody& body, const ReplyFailure& failure);

// The text a reading or decoding failure reaches the caller with.
std::string failureText(const DecodingSettings& settings, const platform::DecodingError& error);

// The router's failure text, or none.
std::optional<std::string> routerText(const ReplyFailure& failure);

// A reply that is JSON but not an object: noted in the debug log, answered with a text.
std::string unexpectedRootText(std::string_view label);

// The common decoding flow: exactly one callback, before it returns.
template <typename Model>
void decodeReply(const DecodingSettings& settings, const ReplyBody& body, const ReplyFailure& failure,
                 const ModelCallback<Model>& callback) {
  ReplyJudgement judgement = judgeReply(settings, body, failure);
  // The decoder reads the tree the tests used: it holds exactly what the body bytes hold, and
  // a large reply is not parsed twice.
  switch (judgement.outcome) {
    case ReplyJudgement::Outcome::text:
      callback(std::nullopt, std::nullopt, std::move(judgement.text));
      return;
    case ReplyJudgement::Outcome::failure: {
      auto envelope = platform::JSONDecoder::decode<FailureModel>(std::move(judgement.tree));
      if (envelope) {
        callback(std::nullopt, std::move(envelope).value(), std::nullopt);
      } else {
        callback(std::nullopt, std::nullopt, failureText(settings, envelope.error()));
      }
      return;
    }
    case ReplyJudgement::Outcome::model: {
      auto model = platform::JSONDecoder::decode<Model>(std::move(judgement.tree));
      if (model) {
        callback(std::move(model).value(), std::nullopt, std::nullopt);
      } else if (settings.decoding == DecodingSettings::Decoding::lenient) {
        callback(std::nullopt, std::nullopt, std::nullopt);
      } else {
        callback(std::nullopt, std::nullopt, failureText(settings, model.error()));
      }
      return;
    }
  }
}

}  // namespace app
