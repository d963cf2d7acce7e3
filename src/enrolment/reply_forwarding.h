#pragma once

#include <functional>
#include <optional>
#include <string>

#include "src/network/records/failure_model.h"
#include "src/network/reply_texts.h"

namespace app {

// Reduces a decoder's three results to (error text, the reply's data) for a screen: the
// envelope's message, else the data, else the decoder's text, or the unexpected-reply text when
// there is none, so every outcome reaches the screen.
template <class Reply>
void forwardReplyData(
    const std::optional<Reply>& reply, const std::optional<FailureModel>& failure,
    const std::optional<std::string>& errorText,
    const std::function<void(std::optional<std::string>, std::optional<decltype(Reply::data)>)>& completion) {
  if (failure) return completion(failure->error.message, std::nullopt);
  if (reply) return completion(std::nullopt, reply->data);
  completion(errorText.value_or(reply_texts::unexpectedReply), std::nullopt);
}

}  // namespace app
