/*
 * Reduces a photo download's three optional outcomes to one completion call; with all three empty
 * the receiver gets neither text nor bytes and must handle that.
 */
#include "src/photographs/photo_reply_handling.h"

namespace app {

void forwardResultOrError(
    const std::optional<platform::Data>& result, const std::optional<FailureModel>& failure,
    const std::optional<std::string>& errorText,
    const std::function<void(std::optional<std::string>, std::optional<platform::Data>)>& completion) {
  if (failure) return completion(failure->error.message, std::nullopt);
  if (errorText) return completion(errorText, std::nullopt);
  completion(std::nullopt, result);
}

}  // namespace app
