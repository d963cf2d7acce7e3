#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/net/url_request.h"
#include "src/network/network_router.h"
#include "src/network/records/chat_token_model.h"
#include "src/network/reply_callbacks.h"

namespace app {

// The back end's call, beside the catalogue, that hands the signed-in participant their chat
// token, under its "/api/" prefix. The back end mints the token once per participant at random
// and keeps it, so the chat room it opens is this participant's of this back end alone.
inline constexpr const char* chatTokenPath = "chat/getChatToken";

// What the token call's failure says when the back end has no such call (a 404, with or without an
// error body): the study's own back end offers none, so its chat cannot open.
inline constexpr const char* chatNotOfferedText = "The chat is not available from this study's server.";

// The GET with the stored bearer token.
platform::URLRequest chatTokenRequest();
// The chat-token call as a request start, for the screen's request road.
RequestStart chatTokenStart();
// The token of a reply that decodes as a ChatTokenModel with a token; none otherwise.
std::optional<std::string> chatTokenFrom(const ReplyBody& body);
// Decodes the reply by the common envelope flow; a reply whose token is empty is a failure too,
// since no chat user can sign in with it, and a 404 (whatever its body says) fails with
// `chatNotOfferedText`.
void decodeChatToken(const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                     const ModelCallback<ChatTokenModel>& callback);

// Signs the chat user in with `token`, asked for in the session `session`; `signedIn` runs on the
// main queue once a chat user is there. A token that arrives after the session changed signs
// nobody in; the token is never logged.
void signInWithChatToken(const std::string& session, const std::string& token, std::function<void()> signedIn);

// Signs the participant's chat user in unless one is signed in, quietly (the home screen's road,
// for the chat's badge): `signedIn` runs on the main queue once a chat user is there (at once
// when one already was). Nothing is asked without a session; failures go to the console only.
void signInToChat(std::function<void()> signedIn);

}  // namespace app
