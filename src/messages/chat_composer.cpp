// The composer of the chat screen: text, photographs from the camera or the library, and files.
#include "platform/foundation/log.h"
#include "platform/ui/controllers/alert_controller.h"
#include "src/base/alerts.h"
#include "src/base/loading_indicator.h"
#include "src/app/tab_bar_controller.h"
#include "src/base/camera_opening.h"
#include "src/components/photo_source_sheet.h"
#include "src/base/photo_file_utilities.h"
#include "src/base/chat_documents.h"
#include "src/base/chat_message_store.h"
#include "src/messages/chat_view_controller.h"

namespace app {

using platform::Log;

namespace {

// Blanks go first, then whitespace and line breaks at both ends: what is left decides whether
// there is anything to send.
bool holdsText(const std::string& typed) {
  // Works on a copy, so the message itself is sent untrimmed: " a b " passes as "ab", while "  \n"
  // leaves only a line break and is not sent.
  std::string text;
  for (char c : typed) {
    if (c != ' ') text += c;
  }
  return text.find_first_not_of(" \t\n\r\f\v") != std::string::npos;
}

// A message the phone could not keep stays where it was typed, and the participant hears of it.
void tellNotStored(ChatMessageStore::AddOutcome outcome) {
  // Only a failed write is told; the other outcomes pass without an alert.
  if (outcome != ChatMessageStore::AddOutcome::failed) return;
  showAlert("Your message could not be saved",
            "This phone could not store it. Free some storage space and send it again.", "OK");
}

}  // namespace

void ChatViewController::sendAction() {
  if (holdsText(chatTextView->text())) {
    // The step runs once there is a chat user, and sendMessage() reads the input at that moment.
    // The empty path means a message without a picture.
    withChatUser([](ChatViewController& self) { self.sendMessage(""); });
  }
  view()->endEditing(true);
}

// The last step of both a plain Send and a picture upload, so a picture goes out together with the
// text typed at that time. The Send button stays disabled until the store answers, which prevents
// a second message from the same text.
void ChatViewController::sendMessage(const std::string& imgPath) {
  mChatSendButton->setEnabled(false);
  const std::string text = chatTextView->text();
  // Set before the store is called, so that unsentThings() can tell that this text is already on
  // its way.
  sending_ = text;
  std::weak_ptr<ChatViewController> weak = sharedAs<ChatViewController>();
  ChatMessageStore::addMessage(imgPath, text, [weak, text](ChatMessageStore::AddOutcome outcome) {
    auto self = weak.lock();
    if (!self) return;
    self->sending_.reset();
    self->mChatSendButton->setEnabled(true);
    // Ends what the picture path began: the tabs were disabled when the picture arrived, and
    // uploadSelectedImage() showed the loader.
    setTabBarItemsEnabled(*self, true);
    hideLoader(self->view());
    tellNotStored(outcome);
    // In any other outcome the typed text stays in the input for another attempt.
    if (outcome != ChatMessageStore::AddOutcome::stored) return;
    self->clearSentText(text);
    self->view()->endEditing(true);
  });
}

// Reports text that would be lost if the screen went away. With "Hi" being sent, an unchanged
// input counts as maybeSaved; edited to "Hi there" it counts as notSaved, because it no longer
// equals sending_.
std::vector<UnsentThing> ChatViewController::unsentThings() const {
  // Before the view is loaded there is no input to read.
  if (!isViewLoaded()) return {};
  const std::string text = chatTextView->text();
  if (!holdsText(text)) return {};
  return {{"message", text, sending_ == text ? SendOutcome::maybeSaved : SendOutcome::notSaved}};
}

void ChatViewController::clearSentText(const std::string& sent) {
  // Words typed while the message was being stored differ from what was sent, and must not be
  // wiped.
  if (chatTextView->text() == sent) chatTextView->setText("");
}

void ChatViewController::imageAction() {
  // A photograph needs a chat user to be stored under: signed in first, the choice offered then.
  if (!ChatMessageStore::chatUser()) return withChatUser([](ChatViewController& self) { self.imageAction(); });
  // Each way out of the sheet takes this loader away again: openCamera(), openGallery() or the
  // cancel handler.
  showLoader(view());
  std::weak_ptr<ChatViewController> weak = sharedAs<ChatViewController>();
  // Turns a member function into a callback that does nothing once the screen is gone.
  auto run = [weak](void (ChatViewController::*step)()) {
    return [weak, step] {
      if (auto self = weak.lock()) ((*self).*step)();
    };
  };
  presentPhotoSourceSheet(*this, {.camera = run(&ChatViewController::openCamera),
                                  .gallery = run(&ChatViewController::openGallery),
                                  .cancel =
                                      [weak] {
                                        if (auto self = weak.lock()) hideLoader(self->view());
                                      }});
}

void ChatViewController::openCamera() {
  hideLoader(view());
  if (platform::UIImagePickerController::isSourceTypeAvailable(platform::UIImagePickerControllerSourceType::camera)) {
    // Read when the picture arrives, to decide whether a second loader is needed.
    isCamera = true;
  }
  presentCustomCamera(*this, std::static_pointer_cast<CustomCameraDelegate>(sharedAs<ChatViewController>()));
}

void ChatViewController::openGallery() {
  isCamera = false;
  presentPhotoLibrary(*this,
                      std::static_pointer_cast<platform::UIImagePickerControllerDelegate>(sharedAs<ChatViewController>()));
  hideLoader(view());
}

UnsentThing ChatViewController::cameraPhotograph() const {
  return UnsentThing("photograph for the chat");
}

void ChatViewController::didFinishPickingImage(const std::shared_ptr<platform::UIImage>& image) {
  selectedImage = fixedOrientation(image);
  // The tabs stay disabled until the upload fails or sendMessage() completes.
  setTabBarItemsEnabled(*this, false);
  uploadSelectedImage();
  // The camera's closing brings this screen back, which takes one indicator away.
  if (isCamera) showLoader(view());
}

// The library's counterpart of didFinishPickingImage(); here this screen has to dismiss the picker
// itself.
void ChatViewController::didFinishPickingMedia(platform::UIImagePickerController& picker,
                                               const platform::UIImagePickerMediaInfo& info) {
  if (!info.originalImage) return;
  Log::debug("Chat: a picture was picked");
  picker.dismiss(true);
  selectedImage = fixedOrientation(info.originalImage);
  setTabBarItemsEnabled(*this, false);
  uploadSelectedImage();
  // openGallery() has cleared isCamera, so a picture from the library adds no second loader.
  if (isCamera) showLoader(view());
}

void ChatViewController::imagePickerControllerDidCancel(platform::UIImagePickerController& picker) {
  picker.dismiss(true);
  selectedImage = nullptr;
  hideLoader(view());
}

// Uploads first and sends the message only with the resulting address, so no message points to a
// picture that failed to upload.
void ChatViewController::uploadSelectedImage() {
  showLoader(view());
  std::weak_ptr<ChatViewController> weak = sharedAs<ChatViewController>();
  ChatMessageStore::uploadImage(selectedImage, [weak](const std::optional<std::string>& url) {
    auto self = weak.lock();
    if (!self) return;
    // Without an address there is no message whose completion could free the screen, so the loader
    // and tabs are restored here.
    if (!url) {
      hideLoader(self->view());
      setTabBarItemsEnabled(*self, true);
      return;
    }
    self->sendMessage(*url);
  });
}

void ChatViewController::attachmentAction() {
  // Calls itself again once there is a chat user, so the picker does not open before the file can
  // be stored under one.
  if (!ChatMessageStore::chatUser()) return withChatUser([](ChatViewController& self) { self.attachmentAction(); });
  openDocumentPicker();
}

void ChatViewController::openDocumentPicker() {
  // Stays up behind the picker; cancelling takes it away.
  showLoader(view());
  auto picker = std::make_shared<platform::UIDocumentPickerViewController>(
      std::vector<std::string>{"com.adobe.pdf", "public.movie", "public.audio", "public.audiovisual-content",
                               "public.item"},
      true);
  picker->allowsMultipleSelection = false;
  picker->shouldShowFileExtension = true;
  picker->delegate = std::static_pointer_cast<platform::UIDocumentPickerDelegate>(sharedAs<ChatViewController>());
  picker->modalPresentationStyle = platform::UIModalPresentationStyle::fullScreen;
  present(picker, true);
}

void ChatViewController::documentPickerWasCancelled(platform::UIDocumentPickerViewController&) { hideLoader(view()); }

void ChatViewController::didPickDocumentsAt(platform::UIDocumentPickerViewController&,
                                            const std::vector<std::string>& urls) {
  Log::debug("Chat: " + std::to_string(urls.size()) + " files picked");
  if (urls.empty()) return;
  setTabBarItemsEnabled(*this, false);
  // The picker allows a single selection, so the first file is the whole choice.
  uploadFile(urls.front());
}

void ChatViewController::uploadFile(const std::string& fileURL) {
  showLoader(view());
  // The name shown in the chat comes from the picked file, not from the address the upload
  // returns.
  const std::string name = chatFileName(fileURL);
  std::weak_ptr<ChatViewController> weak = sharedAs<ChatViewController>();
  ChatMessageStore::uploadFile(fileURL, [weak, name](const std::optional<std::string>& url) {
    auto self = weak.lock();
    if (!self) return;
    // sendAttachment() shows a loader of its own, which its completion hides. The tabs are freed
    // below without waiting for the message to be stored.
    if (url) self->sendAttachment(*url, name);
    hideLoader(self->view());
    setTabBarItemsEnabled(*self, true);
  });
}

// The typed text is no part of an attachment message, so it stays in the input.
void ChatViewController::sendAttachment(const std::string& attachmentPath, const std::string& attachmentName) {
  // Without an address there is nothing to link to, so no message is made and the Send button is
  // left as it was.
  if (attachmentPath.empty()) return;
  showLoader(view());
  // Shared with text messages: none can be sent until the attachment message is answered. sending_
  // stays untouched, because the typed text is not being sent.
  mChatSendButton->setEnabled(false);
  std::weak_ptr<ChatViewController> weak = sharedAs<ChatViewController>();
  ChatMessageStore::addAttachment(attachmentPath, attachmentName, [weak](ChatMessageStore::AddOutcome outcome) {
    auto self = weak.lock();
    if (!self) return;
    hideLoader(self->view());
    self->mChatSendButton->setEnabled(true);
    tellNotStored(outcome);
    if (outcome == ChatMessageStore::AddOutcome::stored) self->view()->endEditing(true);
  });
}

}  // namespace app
