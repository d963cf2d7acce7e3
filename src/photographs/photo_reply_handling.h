#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/foundation/data.h"
#include "src/network/records/failure_model.h"

namespace app {

// The photo download's decoder delivers (result, error envelope, error text); a tile takes
// (error text, result), at most one of them present.

// A download: the envelope's message, else the error text, else the bytes as they came.
void forwardResultOrError(
    const std::optional<platform::Data>& result, const std::optional<FailureModel>& failure,
    const std::optional<std::string>& errorText,
    const std::function<void(std::optional<std::string>, std::optional<platform::Data>)>& completion);

}  // namespace app
