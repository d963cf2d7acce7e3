#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/cloud/auth.h"
#include "platform/cloud/firebase_app.h"
#include "platform/cloud/firestore.h"
#include "platform/graphics/image.h"

namespace app {

// The cloud project of the chat, from the program's settings.
platform::FirebaseOptions chatServiceOptions();

// The participant's chat in the cloud stores: the signed-in chat user, the message collection
// "/chatrooms/<uid>/messages" and the pictures and files under "<uid>/". Every operation looks the
// chat user up when it is called; without one it writes nothing and says so in its completion.
// Completions run on the main queue.
class ChatMessageStore {
 public:
  enum class AddOutcome { stored, failed, noChatUser };
  using AddCompletion = std::function<void(AddOutcome outcome)>;
  // The download address of the stored object; none when nothing was stored (no chat user, no
  // image, a failed upload or no address).
  using UploadCompletion = std::function<void(const std::optional<std::string>& downloadURL)>;

  static std::optional<platform::CloudUser> chatUser();

  // Signs the chat user in with the participant's chat token, which the back end hands out;
  // `signedIn` runs once the chat user is there. A failure is only logged, never the token.
  static void signIn(const std::string& token, std::function<void()> signedIn);
  // Drops the chat user and stops every listener `listen` handed out; every session reset does it.
  static void signOut();

  // The chat user's messages, oldest first; none without a chat user.
  static std::shared_ptr<platform::ListenerRegistration> listen(platform::SnapshotListener listener);

  static void addMessage(const std::string& imgPath, const std::string& text, AddCompletion completion);
  static void addAttachment(const std::string& attachmentPath, const std::string& attachmentName,
                            AddCompletion completion);
  // Stores the picture's PNG bytes, declared as what they are ("image/png").
  static void uploadImage(const std::shared_ptr<platform::UIImage>& image, UploadCompletion completion);
  // Stores the local file under "<uid>/<ms>_<name>"; `name` is `chatStorageName` of the address.
  static void uploadFile(const std::string& fileURL, UploadCompletion completion);
  // Sets "isRead" on every listed message in one batch; true once committed.
  static void markRead(const std::vector<std::string>& documentIDs, std::function<void(bool committed)> completion);
  static void updateFlag(const std::string& documentID, bool flag);

  // Uploads the picture and adds its image message with an empty text: what the chat's own
  // photograph messages do, for screens that send a photograph into the chat. `stored` is true
  // once the message is in the store.
  static void sendPhoto(const std::shared_ptr<platform::UIImage>& image, std::function<void(bool stored)> completion);
};

}  // namespace app
