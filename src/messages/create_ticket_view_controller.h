#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/media/image_picker_controller.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/text/text_field.h"
#include "platform/ui/text/text_view.h"
#include "src/app/base_view_controller.h"
#include "src/base/custom_camera_delegate.h"
#include "src/components/form_submission.h"
#include "src/network/listed_things.h"
#include "src/network/records/forgot_pass_model.h"
#include "src/network/reply_callbacks.h"

namespace app {

// The support ticket form: empty for a new ticket (title, description and an optional
// photograph), or a filed ticket shown read-only with its attachment fetched.
class CreateTicketViewController : public BaseViewController,
                                   public CustomCameraDelegate,
                                   public platform::UIImagePickerControllerDelegate,
                                   public HoldsParticipantWords {
 public:
  void loadView() override;
  void viewDidLoad() override;
  void viewDidDisappear(bool animated) override;

  void addNewTicketBtnAction();
  void openActionSheet();
  void crossBtnAction();
  void backBtnAction();
  void notificationBtnAction();

  void didFinishPickingImage(const std::shared_ptr<platform::UIImage>& image) override;
  UnsentThing cameraPhotograph() const override;
  void didCancelPickingImage() override {}
  void didFinishPickingMedia(platform::UIImagePickerController& picker,
                             const platform::UIImagePickerMediaInfo& info) override;
  void imagePickerControllerDidCancel(platform::UIImagePickerController& picker) override;

  std::shared_ptr<platform::UILabel> titleLbl;
  std::shared_ptr<platform::UITextField> titleField;
  std::shared_ptr<platform::UILabel> descriptionLbl;
  std::shared_ptr<platform::UIView> descView;
  std::shared_ptr<platform::UITextView> descriptionField;
  std::shared_ptr<platform::UILabel> uploadLbl;
  std::shared_ptr<platform::UIImageView> attachmentsImgView;
  std::shared_ptr<platform::UIButton> newTicketBn;
  std::shared_ptr<platform::UILabel> titleHeadingLbl;
  std::shared_ptr<platform::UIButton> uploadAttachmentBtn;
  std::shared_ptr<platform::UIButton> crossBtn;
  std::shared_ptr<platform::UIButton> backBtn;
  std::shared_ptr<platform::UIButton> notificationBtn;
  // A filed ticket's title, whole and wrapped, in place of the one-line field.
  std::shared_ptr<platform::UITextView> readOnlyTitleView;

  std::string selBodyImg;
  std::optional<std::string> titleStr;
  std::optional<std::string> descStr;
  std::optional<std::string> attachedImg;
  std::optional<bool> isShowTticket;
  // The new ticket given here, until the form is closed.
  FormSubmission submission{std::string(ticketForm)};
  // The ticket typed and not yet filed.
  std::vector<UnsentThing> unsentThings() const override;
  // What the participant taps to send the ticket.
  const platform::UIButton& sendingButton() const { return *newTicketBn; }

 private:
  // Everything the form holds, as its Submit sends it.
  std::string formWords() const;
  FormGiving giving() const;
  void setUpTicketForm();
  // The one-line field makes way for the whole title; what lies below moves down to make room.
  void showWholeTitle();
  // The upload button, its caption and the picture as the mode and the photograph call for.
  void showAttachmentRow(bool hasPhotograph);
  void loadAttachment(const std::string& path);
  // A text brings the fixed alert; the bytes are shown as the attachment's picture.
  void handleAttachmentReply(const std::optional<std::string>& errorText, const std::optional<platform::Data>& data);
  void createTicket(const std::string& title, const std::string& description, const std::string& attachment);
  // A text comes up as the alert's title; a reply tells whether the ticket was saved.
  void handleCreateTicketReply(const std::optional<std::string>& errorText, const std::optional<ForgotPassModel>& reply);
  void closeTicketForm();
  // The ticket is stored: the participant hears so, and the form closes on OK.
  void ticketReceived();
  void sendTicket(const TextParameters& body, const std::shared_ptr<SubmissionKey>& key);
  // No reply told how a Submit of the ticket ended: the tickets are read before anything is told.
  void readBackTicket();
  void openCustomCamera();
  void openPhotoLibrary();
  void takeAttachmentImage(const std::shared_ptr<platform::UIImage>& image);
};

}  // namespace app
