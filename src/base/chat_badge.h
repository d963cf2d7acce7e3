#pragma once

#include <memory>
#include <string>

#include "platform/cloud/firestore.h"
#include "platform/ui/controllers/tab_bar_controller.h"

namespace app {

// The tab that opens the chat with the study team carries this title.
inline constexpr const char* chatTabTitle = "Chat";

// The chat's messages of a signed-in chat user.
std::string chatMessagesPath(const std::string& userID);
// Messages from someone else (with a "userId") that are not marked read.
int unreadStudyTeamMessages(const platform::QuerySnapshot& snapshot, const std::string& userID);
// The tab bar's chat item; none when the tab bar has no chat tab.
std::shared_ptr<platform::UITabBarItem> chatTabItem(platform::UITabBar& bar);

}  // namespace app
