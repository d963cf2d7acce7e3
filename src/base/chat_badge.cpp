/*
 * Holds the chat lookups around unread messages: the path they are stored under, the count of
 * those others wrote, and the tab bar item for the chat.
 */
#include "src/base/chat_badge.h"

namespace app {

std::string chatMessagesPath(const std::string& userID) { return "/chatrooms/" + userID + "/messages"; }

int unreadStudyTeamMessages(const platform::QuerySnapshot& snapshot, const std::string& userID) {
  int unread = 0;
  for (const auto& document : snapshot.documents) {
    const auto author = document.data.find("userId");
    if (author == document.data.end() || !author->is_string() || *author == userID) continue;
    const auto read = document.data.find("isRead");
    // A missing or non-boolean "isRead" counts as unread: three messages from others with true,
    // false and no field give 2.
    const bool isRead = read != document.data.end() && read->is_boolean() && read->get<bool>();
    if (!isRead) ++unread;
  }
  return unread;
}

std::shared_ptr<platform::UITabBarItem> chatTabItem(platform::UITabBar& bar) {
  for (const auto& item : bar.items()) {
    if (item && item->title == chatTabTitle) return item;
  }
  return nullptr;
}

}  // namespace app
