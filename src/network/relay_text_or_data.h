#pragma once

#include <functional>
#include <optional>
#include <string>

#include "src/network/records/failure_model.h"

namespace app {

// Hands a decoder's three results on as (text, the reply's data): the envelope's message, else
// the text, else the data; with none of them nothing is called.
template <typename Reply, typename Data>
void relayTextOrData(const std::optional<Reply>& reply, const std::optional<FailureModel>& failure,
                     const std::optional<std::string>& errorText,
                     const std::function<void(std::optional<std::string>, std::optional<Data>)>& completion) {
  if (failure) return completion(failure->error.message, std::nullopt);
  if (errorText) return completion(errorText, std::nullopt);
  if (reply) completion(std::nullopt, reply->data);
}

}  // namespace app
