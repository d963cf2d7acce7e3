#pragma once

namespace app {

// The chat and the notification list of "Main", the support screens of "Support", the chat's
// cell nibs, and the chat's sign-out at every session reset.
void registerMessagesScenes();

}  // namespace app
