#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/net/url_request.h"
#include "src/network/reply_callbacks.h"

namespace app {

// The back end's call, beside the catalogue, that hands the signed-in participant their chat
// token, under its "/api/" prefix. The back end mints the token once per participant at random
// and keeps it, so the chat room it opens is this participant's of this back end alone.
inline constexpr const char* chatTokenPath = "chat/getChatToken";

// The GET with the stored bearer token.
platform::URLRequest chatTokenRequest();
// The token of a reply that decodes as a ChatTokenModel with a token; none otherwise.
std::optional<std::string> chatTokenFrom(const ReplyBody& body);

// Signs the participant's chat user in unless one is signed in, with the token the back end
// hands this session; `signedIn` runs on the main queue once a chat user is there (at once when
// one already was). Nothing is asked without a session, and a token that arrives after the
// session changed signs nobody in. Failures go to the console
// only, as the chat's do; the token is never logged.
void signInToChat(std::function<void()> signedIn);

}  // namespace app
