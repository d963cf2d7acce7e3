#pragma once

#include <string>

#include "platform/foundation/coding/codable.h"

namespace app {

struct ChatTokenDataModel {
  std::string chatToken;
};
VELM_CODABLE(ChatTokenDataModel, (chatToken, "chatToken"));

// The back end's reply to the chat-token call: the token with which the cloud authentication
// signs the participant's chat user in.
struct ChatTokenModel {
  ChatTokenDataModel data;
};
VELM_CODABLE(ChatTokenModel, (data, "data"));

}  // namespace app
