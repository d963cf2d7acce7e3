#include "src/network/chat_sign_in.h"

#include <map>
#include <utility>
#include <vector>

#include "platform/foundation/coding/json_decoder.h"
#include "platform/foundation/log.h"
#include "src/base/app_config.h"
#include "src/base/chat_message_store.h"
#include "src/base/session_store.h"
#include "src/network/http_start.h"
#include "src/network/records/chat_token_model.h"

namespace app {

using platform::Log;

namespace {

// Who waits for the chat token of each session's request, by the bearer token it was asked with.
std::map<std::string, std::vector<std::function<void()>>>& chatTokenWaiters() {
  static std::map<std::string, std::vector<std::function<void()>>> waiters;
  return waiters;
}

void chatTokenArrived(const std::string& session, const ReplyBody& body, const ReplyResponse& response) {
  auto waiting = chatTokenWaiters().extract(session);
  if (SessionStore::accessToken() != session) {
    Log::info("Chat: the session changed while its chat token was on its way; nobody is signed in");
    return;
  }
  const auto token = chatTokenFrom(body);
  if (!token) {
    Log::warning("Chat: no chat token from the back end (status " +
                 (response ? std::to_string(response->statusCode) : std::string("none")) + ")");
    return;
  }
  auto callers = waiting ? std::move(waiting.mapped()) : std::vector<std::function<void()>>();
  ChatMessageStore::signIn(*token, [callers = std::move(callers)] {
    for (const auto& signedIn : callers) {
      if (signedIn) signedIn();
    }
  });
}

}  // namespace

platform::URLRequest chatTokenRequest() {
  platform::URLRequest request(AppConfig::shared().apiBaseURL + chatTokenPath, "GET");
  request.headers.set("Content-Type", "application/json");
  request.headers.set("Authorization", "Bearer " + SessionStore::accessToken());
  return request;
}

std::optional<std::string> chatTokenFrom(const ReplyBody& body) {
  if (!body) return std::nullopt;
  auto decoded = platform::JSONDecoder::decode<ChatTokenModel>(*body);
  if (!decoded.ok() || decoded.value().data.chatToken.empty()) return std::nullopt;
  return std::move(decoded).value().data.chatToken;
}

void signInToChat(std::function<void()> signedIn) {
  if (ChatMessageStore::chatUser()) {
    if (signedIn) signedIn();
    return;
  }
  const std::string session = SessionStore::accessToken();
  if (session.empty()) {
    Log::info("Chat: nobody is signed in; the chat stays signed out");
    return;
  }
  auto& waiters = chatTokenWaiters();
  const bool asked = waiters.contains(session);
  waiters[session].push_back(std::move(signedIn));
  if (asked) return;
  httpStart(chatTokenRequest())([session](ReplyBody body, ReplyResponse response, ReplyFailure) {
    chatTokenArrived(session, body, response);
  });
}

}  // namespace app
