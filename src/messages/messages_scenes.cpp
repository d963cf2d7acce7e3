#include "src/messages/messages_scenes.h"

#include "platform/ui/storyboard.h"
#include "src/base/session_store.h"
#include "src/messages/chat_cells.h"
#include "src/base/chat_message_store.h"
#include "src/messages/anonymous_chat_view_controller.h"
#include "src/messages/chat_view_controller.h"
#include "src/messages/create_ticket_view_controller.h"
#include "src/messages/notifications_view_controller.h"
#include "src/messages/support_view_controller.h"

namespace app {

namespace {

template <class Screen>
void registerScene(const char* storyboard, const char* identifier) {
  platform::UIStoryboard::registerScene(storyboard, identifier, [] { return std::make_shared<Screen>(); });
}

}  // namespace

void registerMessagesScenes() {
  registerScene<ChatViewController>("Main", "ChatViewController");
  registerScene<AnonymousChatViewController>("Main", "AnonymousChatViewController");
  registerScene<NotificationsViewController>("Main", "NotificationsViewController");
  registerScene<SupportViewController>("Support", "SupportViewController");
  registerScene<CreateTicketViewController>("Support", "CreateTicketViewController");
  registerChatCellNibs();
  SessionResetHooks::add("chat", [] { ChatMessageStore::signOut(); });
}

}  // namespace app
