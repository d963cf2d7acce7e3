/*
 * Connects the signed-in user's chat to the cloud database and the object storage. Messages go
 * through `add`, which writes one document; pictures and files go through `upload`, which stores
 * the object and then asks for its download address. A message carries that address, so the upload
 * has to finish before the message is added, as in `sendPhoto`. Listeners handed out by `listen`
 * are remembered in one process-wide list, through which `signOut` removes them.
 */
#include "src/base/chat_message_store.h"

#include "platform/cloud/storage.h"
#include "platform/foundation/log.h"
#include "src/base/app_config.h"
#include "src/base/date_helpers.h"
#include "src/base/chat_badge.h"
#include "src/base/chat_documents.h"

namespace app {

using platform::Log;

namespace {

platform::CollectionReference messages(const platform::CloudUser& user) {
  return platform::Firestore::firestore()->collection(chatMessagesPath(user.uid));
}

// The user is looked up here again, before `message` is touched, so callers may pass a null JSON
// value when they found no user; it is dropped and the outcome is `noChatUser`.
void add(nlohmann::json message, ChatMessageStore::AddCompletion completion) {
  auto user = ChatMessageStore::chatUser();
  if (!user) {
    Log::info("Chat: no chat user; the message was not added");
    if (completion) completion(ChatMessageStore::AddOutcome::noChatUser);
    return;
  }
  // The completion logs the new document's ID, but the reference is only known once `addDocument`
  // returns. Both sides therefore share this holder, and the completion must not run before the
  // assignment is done.
  auto reference = std::make_shared<std::optional<platform::DocumentReference>>();
  *reference = messages(*user).addDocument(std::move(message), [reference, completion](const auto& error) {
    if (error) {
      Log::info("Error adding document: " + *error);
    } else {
      Log::info("Document added with ID: " + (*reference)->documentID());
    }
    if (completion) completion(error ? ChatMessageStore::AddOutcome::failed : ChatMessageStore::AddOutcome::stored);
  });
}

// Stores the object, then asks for its address.
void upload(const std::function<void(const platform::StorageReference&, platform::StorageCompletion)>& put,
            const std::string& name, ChatMessageStore::UploadCompletion completion) {
  auto user = ChatMessageStore::chatUser();
  if (!user) {
    Log::info("Chat: no chat user; nothing was uploaded");
    if (completion) completion(std::nullopt);
    return;
  }
  // The user's id is the folder, so a picture ends up under a path such as
  // "<uid>/1700000000000.png".
  const auto object = platform::Storage::storage().reference().child(user->uid + "/" + name);
  // `object` is captured by value because the second request, for the address, starts only after
  // this function has returned its caller's control.
  put(object, [object, completion](const auto&, const std::optional<std::string>& error) {
    if (error) {
      Log::info("Failed Upload");
      if (completion) completion(std::nullopt);
      return;
    }
    object.downloadURL([completion](const std::optional<std::string>& url, const std::optional<std::string>& failure) {
      if (failure || !url) Log::info("Chat: the stored object has no download address");
      // A failure here reports no address although the object is already stored; it is not deleted
      // again.
      if (completion) completion(failure ? std::nullopt : url);
    });
  });
}

// The listeners handed out, so that a sign-out silences every one of them.
std::vector<std::weak_ptr<platform::ListenerRegistration>>& chatListeners() {
  // Weak pointers keep this list from extending a listener's life; the registration belongs to
  // whoever `listen` gave it to.
  static std::vector<std::weak_ptr<platform::ListenerRegistration>> listeners;
  return listeners;
}

std::string millisecondsNow() { return std::to_string(epochMilliseconds(platform::Date::now())); }

}  // namespace

platform::FirebaseOptions chatServiceOptions() {
  const auto& config = AppConfig::shared();
  platform::FirebaseOptions options;
  options.projectID = config.chatProjectID;
  options.storageBucket = config.chatStorageBucket;
  return options;
}

std::optional<platform::CloudUser> ChatMessageStore::chatUser() { return platform::Auth::auth().currentUser(); }

void ChatMessageStore::signIn(const std::string& token, std::function<void()> signedIn) {
  // `signedIn` is called on success alone, so a caller that waits for it hears nothing of a failed
  // sign-in.
  platform::Auth::auth().signIn(token, [signedIn](const auto& user, const std::optional<std::string>& error) {
    if (error || !user) {
      Log::warning("Chat: sign-in failed: " + error.value_or("no user"));
      return;
    }
    Log::info("Chat: signed in");
    if (signedIn) signedIn();
  });
}

void ChatMessageStore::signOut() {
  platform::Auth::auth().signOut();
  for (const auto& registration : chatListeners()) {
    // A registration whose owners have let go of it can no longer be locked and is passed over.
    if (auto alive = registration.lock()) alive->remove();
  }
  chatListeners().clear();
}

std::shared_ptr<platform::ListenerRegistration> ChatMessageStore::listen(platform::SnapshotListener listener) {
  auto user = chatUser();
  if (!user) return nullptr;
  auto registration = messages(*user).order("createdAt").addSnapshotListener(std::move(listener));
  auto& listeners = chatListeners();
  // Expired entries are swept out on each call, so the list does not grow as screens come and go.
  std::erase_if(listeners, [](const auto& kept) { return kept.expired(); });
  listeners.push_back(registration);
  return registration;
}

void ChatMessageStore::addMessage(const std::string& imgPath, const std::string& text, AddCompletion completion) {
  auto user = chatUser();
  add(user ? chatTextMessage(chatSenderName(user), user->uid, imgPath, text) : nlohmann::json(), std::move(completion));
}

void ChatMessageStore::addAttachment(const std::string& attachmentPath, const std::string& attachmentName,
                                     AddCompletion completion) {
  auto user = chatUser();
  add(user ? chatAttachmentMessage(chatSenderName(user), user->uid, attachmentPath, attachmentName) : nlohmann::json(),
      std::move(completion));
}

void ChatMessageStore::uploadImage(const std::shared_ptr<platform::UIImage>& image, UploadCompletion completion) {
  // A null image and an image that yields no PNG bytes both end up as empty data, so one check
  // covers them.
  const platform::Data png = image ? image->pngData() : platform::Data();
  if (png.empty()) {
    Log::info("Chat: no picture to upload");
    if (completion) completion(std::nullopt);
    return;
  }
  upload(
      [png](const platform::StorageReference& object, platform::StorageCompletion done) {
        object.putData(png, platform::StorageMetadata{"image/png"}, std::move(done));
      },
      millisecondsNow() + ".png", std::move(completion));
}

void ChatMessageStore::uploadFile(const std::string& fileURL, UploadCompletion completion) {
  const std::string name = chatStorageName(fileURL);
  Log::info("Chat: uploading a file");
  upload([fileURL](const platform::StorageReference& object,
                   platform::StorageCompletion done) { object.putFile(fileURL, std::nullopt, std::move(done)); },
         millisecondsNow() + "_" + name, std::move(completion));
}

void ChatMessageStore::markRead(const std::vector<std::string>& documentIDs,
                                std::function<void(bool committed)> completion) {
  auto user = chatUser();
  // An empty list also answers false, so false means that nothing was committed, not necessarily
  // that an error occurred.
  if (documentIDs.empty() || !user) {
    if (completion) completion(false);
    return;
  }
  // A batch is applied as a whole or not at all. Since an update needs an existing document, one
  // ID that is gone makes the whole batch fail and leaves the other messages unmarked.
  auto batch = platform::Firestore::firestore()->batch();
  const auto collection = messages(*user);
  for (const auto& id : documentIDs) batch.updateData({{"isRead", true}}, collection.document(id));
  batch.commit([completion](const std::optional<std::string>& error) {
    if (error) Log::info("Chat: the read marks were not written: " + *error);
    if (completion) completion(!error);
  });
}

// There is no completion: without a chat user the call returns silently, and the result of the
// write appears in the log alone.
void ChatMessageStore::updateFlag(const std::string& documentID, bool flag) {
  auto user = chatUser();
  if (!user) return;
  messages(*user).document(documentID).updateData({{"isFlagged", flag}}, [](const std::optional<std::string>& error) {
    Log::info(error ? "Error updating document: " + *error : std::string("Document successfully updated"));
  });
}

void ChatMessageStore::sendPhoto(const std::shared_ptr<platform::UIImage>& image,
                                 std::function<void(bool stored)> completion) {
  // The two steps can fail separately. If the upload works but the message is not added, for
  // instance because the user signed out in between, the answer is false while the picture stays
  // in the storage.
  uploadImage(image, [completion](const std::optional<std::string>& url) {
    if (!url) {
      if (completion) completion(false);
      return;
    }
    addMessage(*url, "", [completion](AddOutcome outcome) {
      if (completion) completion(outcome == AddOutcome::stored);
    });
  });
}

}  // namespace app
