#include "src/network/chat_sign_in.h"

#include <utility>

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

void chatTokenArrived(const std::string& session, const ReplyBody& body, const ReplyResponse& response,
                      std::function<void()> signedIn) {
  if (SessionStore::accessToken() != session) {
    Log::info("Chat: the session changed while its chat token was on its way; nobody is signed in");
    return;
  }
  if (ChatMessageStore::chatUser()) {
    if (signedIn) signedIn();
    return;
  }
  const auto token = chatTokenFrom(body);
  if (!token) {
    Log::warning("Chat: no chat token from the back end (status " +
                 (response ? std::to_string(response->statusCode) : std::string("none")) + ")");
    return;
  }
  ChatMessageStore::signIn(*token, std::move(signedIn));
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
  httpStart(chatTokenRequest())(
      [session, signedIn = std::move(signedIn)](ReplyBody body, ReplyResponse response, ReplyFailure) mutable {
        chatTokenArrived(session, body, response, std::move(signedIn));
      });
}

}  // namespace app
