#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/foundation/data.h"
#include "platform/net/http_url_response.h"
#include "src/network/records/failure_model.h"
#include "src/network/request_error.h"

namespace app {

// What a router completion hands to a decoding operation.
using ReplyBody = std::optional<platform::Data>;
using ReplyResponse = std::optional<platform::HTTPURLResponse>;
using ReplyFailure = std::optional<RequestError>;

// (model, error envelope, text): a normal outcome fills exactly one of the three.
template <typename Model>
using ModelCallback =
    std::function<void(std::optional<Model>, std::optional<FailureModel>, std::optional<std::string>)>;

// The logout outcome: whether the back end answered, and a text.
using LogoutCallback = ModelCallback<bool>;
// The reply bytes as they came.
using RawCallback = ModelCallback<platform::Data>;
// The drug-log save outcome: the back end's success text.
using MessageCallback = ModelCallback<std::string>;
// A model, or a dictionary whose one key "error" holds the failure text.
template <typename Model>
using ErrorDictionaryCallback =
    std::function<void(std::optional<Model>, std::optional<std::map<std::string, std::string>>)>;

}  // namespace app
