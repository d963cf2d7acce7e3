#include "src/network/chat_sign_in.h"

#include <utility>

#include "platform/foundation/coding/json_decoder.h"
#include "platform/foundation/log.h"
#include "src/base/app_config.h"
#include "src/base/chat_message_store.h"
#include "src/base/session_store.h"
#include "src/network/http_start.h"
#include "src/network/reply_decoding.h"
#include "src/network/reply_texts.h"

namespace app {

using platform::Log;

platform::URLRequest chatTokenRequest() {
  platform::URLRequest request(AppConfig::shared().apiBaseURL + chatTokenPath, "GET");
  request.headers.set("Content-Type", "application/json");
  request.headers.set("Authorization", "Bearer " + SessionStore::accessToken());
  return request;
}

RequestStart chatTokenStart() { return httpStart(chatTokenRequest()); }

std::optional<std::string> chatTokenFrom(const ReplyBody& body) {
  if (!body) return std::nullopt;
  auto decoded = platform::JSONDecoder::decode<ChatTokenModel>(*body);
  if (!decoded.ok() || decoded.value().data.chatToken.empty()) return std::nullopt;
  return std::move(decoded).value().data.chatToken;
}

void decodeChatToken(const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                     const ModelCallback<ChatTokenModel>& callback) {
  static constexpr DecodingSettings settings{.label = "Chat token reply"};
  const bool notOffered = response && response->statusCode == 404;
  decodeReply<ChatTokenModel>(settings, body, failure,
                              [&callback, notOffered](std::optional<ChatTokenModel> model,
                                                      std::optional<FailureModel> envelope,
                                                      std::optional<std::string> text) {
                                if (model && model->data.chatToken.empty()) {
                                  return callback(std::nullopt, std::nullopt, std::string(reply_texts::noDataFound));
                                }
                                // The study's back end answers a call it lacks with a 404 in words of
                                // its own ("Not found"): no token can come from it either way.
                                if (!model && notOffered) {
                                  return callback(std::nullopt, std::nullopt, std::string(chatNotOfferedText));
                                }
                                callback(std::move(model), std::move(envelope), std::move(text));
                              });
}

void signInWithChatToken(const std::string& session, const std::string& token, std::function<void()> signedIn) {
  if (SessionStore::accessToken() != session) {
    Log::info("Chat: the session changed while its chat token was on its way; nobody is signed in");
    return;
  }
  if (ChatMessageStore::chatUser()) {
    if (signedIn) signedIn();
    return;
  }
  ChatMessageStore::signIn(token, std::move(signedIn));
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
  chatTokenStart()([session, signedIn = std::move(signedIn)](ReplyBody body, ReplyResponse response,
                                                             ReplyFailure failure) mutable {
    decodeChatToken(body, response, failure,
                    [&session, &signedIn, &response](std::optional<ChatTokenModel> model, std::optional<FailureModel>,
                                                     std::optional<std::string>) {
                      if (!model) {
                        Log::warning("Chat: no chat token from the back end (status " +
                                     (response ? std::to_string(response->statusCode) : std::string("none")) + ")");
                        return;
                      }
                      signInWithChatToken(session, model->data.chatToken, std::move(signedIn));
                    });
  });
}

}  // namespace app
