#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/cloud/database.h"
#include "platform/cloud/firestore.h"
#include "platform/foundation/notification_center.h"
#include "platform/media/image_picker_controller.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/document_picker_view_controller.h"
#include "platform/ui/gestures/gesture_recognizer.h"
#include "platform/ui/growing_text_view.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/tables/table_view.h"
#include "src/app/base_view_controller.h"
#include "src/app/side_bar_view_controller.h"
#include "src/base/custom_camera_delegate.h"
#include "src/messages/chat_cells.h"
#include "src/messages/chat_timeline.h"
#include "src/base/unsent_words.h"

namespace app {

// The participant's chat with the study team: the day-grouped messages of the chat collection,
// kept in step by a snapshot listener while the screen is shown, and the composer that sends
// text, photographs and files.
class ChatViewController : public BaseViewController,
                           public platform::UITableViewDataSource,
                           public platform::UITableViewDelegate,
                           public platform::UIImagePickerControllerDelegate,
                           public platform::UIDocumentPickerDelegate,
                           public platform::GrowingTextViewDelegate,
                           public platform::UIGestureRecognizerDelegate,
                           public CustomCameraDelegate,
                           public SideBarViewControllerDelegate,
                           public HoldsParticipantWords {
 public:
  void loadView() override;
  void viewDidLoad() override;
  // The composer sits on the safe area's bottom, clear of the tab bar, the messages above it.
  void viewDidLayoutSubviews() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  // Ends editing of the screen's view, which puts the keyboard away.
  void hideKeyboard();
  void viewDidDisappear(bool animated) override;

  void configureView();
  // Listens once a chat user is signed in, signing one in with the back end's chat token first.
  void signInIfNeeded();
  // Runs `next` once a chat user is signed in: at once when one is, else after the sign-in that
  // the back end's chat token allows. A failed token call runs nothing: the empty timeline says why
  // (`chatUnavailableWords`) with Retry, which asks again, and an act that waited (`next`) hears it
  // in an alert whose Retry asks again and then carries the act out. Without a session nothing is
  // asked.
  void withChatUser(std::function<void(ChatViewController&)> next);
  // Asks for the chat token again: the timeline's Retry.
  void retryChatSignIn();
  void listenForMessages();
  void groupMessagesByDay();
  void markMessagesRead();

  // The composer.
  void sendAction();
  void imageAction();
  void attachmentAction();
  void openCamera();
  void openGallery();
  void openDocumentPicker();
  // Adds a text or image message with the input's text; the text stays in the input until the
  // message is stored.
  void sendMessage(const std::string& imgPath);
  void sendAttachment(const std::string& attachmentPath, const std::string& attachmentName);
  void uploadSelectedImage();
  void uploadFile(const std::string& fileURL);

  void handleLongPress(platform::UIGestureRecognizer& recognizer);
  void openSideMenu();
  void openNotifications();

  // Data source and delegate.
  int numberOfSections(platform::UITableView& table) override;
  int numberOfRowsInSection(platform::UITableView& table, int section) override;
  std::shared_ptr<platform::UITableViewCell> cellForRowAt(platform::UITableView& table,
                                                          platform::IndexPath indexPath) override;
  platform::CGFloat heightForRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;
  platform::CGFloat heightForHeaderInSection(platform::UITableView& table, int section) override;
  std::shared_ptr<platform::UIView> viewForHeaderInSection(platform::UITableView& table, int section) override;
  void didSelectRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;

  void textViewDidBeginEditing(platform::UITextView& textView) override;
  void growingTextViewDidChangeHeight(platform::GrowingTextView& view, platform::CGFloat height) override;
  void didFinishPickingImage(const std::shared_ptr<platform::UIImage>& image) override;
  UnsentThing cameraPhotograph() const override;
  void didCancelPickingImage() override {}
  void didFinishPickingMedia(platform::UIImagePickerController& picker,
                             const platform::UIImagePickerMediaInfo& info) override;
  void imagePickerControllerDidCancel(platform::UIImagePickerController& picker) override;
  void didPickDocumentsAt(platform::UIDocumentPickerViewController& picker,
                          const std::vector<std::string>& urls) override;
  void documentPickerWasCancelled(platform::UIDocumentPickerViewController& picker) override;
  void didSelectSideMenuItem(const std::optional<std::string>& row) override;
  // The message typed and not yet stored.
  std::vector<UnsentThing> unsentThings() const override;

  std::shared_ptr<platform::UITableView> mChatTableView;
  std::shared_ptr<platform::UIImageView> userImageView;
  std::shared_ptr<platform::UIView> imageShadowView;
  std::shared_ptr<platform::UILabel> usernameLbl;
  std::shared_ptr<platform::UILabel> welcomeLbl;
  std::shared_ptr<platform::UIView> mChatMessageView;
  std::shared_ptr<platform::UIButton> mChatSendButton;
  std::shared_ptr<platform::GrowingTextView> chatTextView;
  std::shared_ptr<platform::UIButton> navMenuBtn;
  std::shared_ptr<platform::UIButton> notificationBtn;
  std::shared_ptr<platform::UIButton> imageBtn;
  std::shared_ptr<platform::UIButton> attachmentBtn;
  // Over the timeline while the chat has no chat user for want of its token: why, and Retry.
  std::shared_ptr<platform::UILabel> chatStatusLbl;
  std::shared_ptr<platform::UIButton> chatRetryBtn;

  std::optional<platform::DatabaseReference> ref;
  std::shared_ptr<platform::ListenerRegistration> listener;
  std::optional<std::vector<platform::DocumentSnapshot>> documents;
  ChatTimeline timeline;
  bool isCamera = false;
  std::shared_ptr<platform::UIImage> selectedImage;
  // Shown messages without a read mark, written by the next `markMessagesRead`.
  std::vector<std::string> documentIdsArray;

 private:
  void placeComposer(platform::CGFloat barHeight);
  // Shows `words` over the timeline with Retry; none hides them.
  void showChatStatus(const std::optional<std::string>& words);
  void readStartUpValue();
  void confirmFlag(const platform::DocumentSnapshot& document, bool flag);
  void openAddress(const std::optional<std::string>& url);
  // The input's text is gone once its message is stored, unless the participant changed it meanwhile.
  void clearSentText(const std::string& sent);
  void scrollToBottomAfterDelay();
  std::shared_ptr<platform::UILongPressGestureRecognizer> longPress_;
  platform::NotificationCenter::Token observeBackground_;
  // Fills in for a row to measure its height; never shown.
  std::shared_ptr<ChatMessageCell> ownSizingCell_;
  std::shared_ptr<ChatMessageCell> otherSizingCell_;
  // Between appearing and disappearing: a sign-in that ends later starts a listener only then.
  bool isShown_ = false;
  // The text of a message on its way to the store, until the store answers.
  std::optional<std::string> sending_;
};

}  // namespace app
