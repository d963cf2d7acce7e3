#include "src/network/router.h"

#include <nlohmann/json.hpp>

#include <string>
#include <utility>

#include "platform/foundation/coding/json_serialization.h"
#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/net/http_client.h"
#include "src/base/app_config.h"
#include "src/base/session_store.h"
#include "src/network/logout_call.h"

namespace app {
namespace {

using platform::HTTPReply;

enum class ReplyHandler { json, raw };

// Which failures hand the reply body on to the caller.
enum class FailureBody { forbiddenOrNoResponse, always, never };

// Statuses whose reply may be empty and still count as JSON.
bool allowsEmptyReply(const HTTPReply& reply) {
  return reply.response && (reply.response->statusCode == 204 || reply.response->statusCode == 205);
}

// The JSON reply handler: a transport failure, or a body that is not JSON (top-level fragments
// allowed), fails the call. Only validated here; the decoders parse the body themselves.
std::optional<RequestError> jsonVerdict(const HTTPReply& reply) {
  if (reply.error) return RequestError::transport(*reply.error);
  const platform::Data empty;
  const platform::Data& body = reply.data ? *reply.data : empty;
  if (body.empty()) return allowsEmptyReply(reply) ? std::nullopt : std::optional(RequestError::emptyReply());
  const auto unreadable =
      platform::JSONSerialization::readingError(body, platform::JSONSerialization::ReadingOptions::fragmentsAllowed);
  if (!unreadable) return std::nullopt;
  return RequestError::invalidJSON(*unreadable);
}

// The raw reply handler fails only when no reply came.
std::optional<RequestError> rawVerdict(const HTTPReply& reply) {
  if (reply.error) return RequestError::transport(*reply.error);
  return std::nullopt;
}

void logOutcome(const std::string& label, const HTTPReply& reply, const std::optional<RequestError>& failure) {
  std::string line = label;
  if (reply.response) {
    line += " -> " + std::to_string(reply.response->statusCode) + ", " +
            std::to_string(reply.data ? reply.data->size() : 0) + " bytes";
  }
  if (failure) line += (reply.response ? ", failed: " : " failed: ") + failure->localizedDescription();
  if (failure) {
    platform::Log::warning(line);
  } else {
    platform::Log::info(line);
  }
}

void send(const WebApiType& route, ReplyHandler handler, FailureBody failureBody, Router::Completion completion) {
  // A session the phone left whose logout was never answered is ended first, once the network
  // lets any call out.
  if (route.apiCase() != WebApiType::Case::UserLogout) sendUnansweredLogouts();
  auto description = route.asURLRequest();
  if (!description) {
    platform::RunLoop::main().post([completion = std::move(completion)] {
      completion(std::nullopt, std::nullopt, RequestError::baseURLNotConfigured());
    });
    return;
  }
  const std::string method(handler == ReplyHandler::json ? toString(route.httpMethod()) : toString(HTTPMethod::get));
  platform::URLRequest request(std::move(description->request.url), method);
  if (auto headers = route.headers()) request.headers = std::move(*headers);
  request.maximumReplySize = AppConfig::shared().maximumReplySize;
  request.timeoutInterval = static_cast<platform::TimeInterval>(AppConfig::shared().requestTimeoutSeconds);
  if (handler == ReplyHandler::json) request.setJSONBody(description->bodyParameters);

  // The case's name, never its path: paths carry user and study ids and dates, queries and
  // bodies personal data.
  std::string label = std::string(route.name()) + " " + method;
  platform::Log::info(label);
  platform::HTTPClient::shared().send(
      std::move(request), [handler, failureBody, label = std::move(label), completion = std::move(completion)](HTTPReply reply) {
        auto failure = handler == ReplyHandler::json ? jsonVerdict(reply) : rawVerdict(reply);
        logOutcome(label, reply, failure);
        if (!failure) {
          completion(std::move(reply.data), std::move(reply.response), std::nullopt);
          return;
        }
        const bool forbidden = reply.response && reply.response->statusCode == 403;
        if (forbidden) LogoutViewModel().clearUserSession();
        const bool passBody = failureBody == FailureBody::always ||
                              (failureBody == FailureBody::forbiddenOrNoResponse && (forbidden || !reply.response));
        completion(passBody ? std::move(reply.data) : std::nullopt, std::move(reply.response), std::move(failure));
      });
}

}  // namespace

void Router::requestJSON(WebApiType route, Completion completion) {
  send(route, ReplyHandler::json, FailureBody::forbiddenOrNoResponse, std::move(completion));
}

void Router::requestJSONPassingErrorData(WebApiType route, Completion completion) {
  send(route, ReplyHandler::json, FailureBody::always, std::move(completion));
}

void Router::requestJSONWithoutErrorData(WebApiType route, Completion completion) {
  send(route, ReplyHandler::json, FailureBody::never, std::move(completion));
}

void Router::requestData(WebApiType route, Completion completion) {
  send(route, ReplyHandler::raw, FailureBody::forbiddenOrNoResponse, std::move(completion));
}

}  // namespace app
