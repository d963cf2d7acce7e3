#include "src/messages/messages_scenes.h"

#include "src/base/session_store.h"
#include "src/messages/chat_cells.h"
#include "src/base/chat_message_store.h"
#include "src/messages/anonymous_chat_view_controller.h"
#include "src/messages/chat_view_controller.h"
#include "src/messages/create_ticket_view_controller.h"
#include "src/messages/notifications_view_controller.h"
#include "src/messages/support_view_controller.h"
#include "src/base/screen_registration.h"

namespace app {

void registerMessagesScenes() {
  registerScreen<ChatViewController>("Main", "ChatViewController");
  registerScreen<AnonymousChatViewController>("Main", "AnonymousChatViewController");
  registerScreen<NotificationsViewController>("Main", "NotificationsViewController");
  registerScreen<SupportViewController>("Support", "SupportViewController");
  registerScreen<CreateTicketViewController>("Support", "CreateTicketViewController");
  registerChatCellNibs();
  SessionResetHooks::add("chat", [] { ChatMessageStore::signOut(); });
}

}  // namespace app
