/*
 * Runs a ticket screen that works in two ways: a form to fill in and send, or a filed ticket to
 * read. The fields are set up while the view loads, from isShowTticket and the ticket's strings,
 * so these must be set before then. In the form, Submit checks the fields and hands the ticket
 * over for sending. The reply ends in ticketReceived or an alert, or, when it settles nothing,
 * goes on to readBackTicket. selBodyImg carries the chosen picture as text throughout, and empty
 * means there is none.
 */
#include "src/messages/create_ticket_view_controller.h"

#include <algorithm>

#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/ui/controllers/alert_controller.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "src/base/alerts.h"
#include "src/base/loading_indicator.h"
#include "src/base/navigation_flags.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"
#include "src/components/screen_header.h"
#include "src/components/screen_request.h"
#include "src/components/form_lists.h"
#include "src/base/screen_routing.h"
#include "src/base/session_store.h"
#include "src/base/styling.h"
#include "src/base/camera_opening.h"
#include "src/components/photo_source_sheet.h"
#include "src/messages/ticket_form_rules.h"
#include "src/network/data_view_model.h"
#include "src/network/records/support_data_model.h"

namespace app {

using platform::CGRect;
using platform::Log;

namespace {
// Past about seven lines a filed ticket's title scrolls in its box.
constexpr platform::CGFloat kTicketTitleMostHeight = 164;
}  // namespace

// Creates the views for both uses; setUpTicketForm then hides what the present one does not need.
// The picture's 476 is the button's 422 + 44 and a gap of 10, the same sum showAttachmentRow does.
void CreateTicketViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  root->setBackgroundColor(appOffWhite());
  setView(root);
  auto header = makeScreenHeader("New Ticket", "titleHeadingLbl", HeaderBell::shown);
  backBtn = header.backButton;
  titleHeadingLbl = header.title;
  // Two lines of a long ticket title, the rest cut with an ellipsis.
  titleHeadingLbl->setFrame(CGRect{84, 44, 190, 52});
  notificationBtn = header.notificationButton;
  titleLbl = makeLabel(CGRect{20, 120, 350, 22}, "Title", "titleLbl");
  titleField = makeEntryField(CGRect{20, 146, 350, 44}, "titleField");
  titleField->setBackgroundColor(platform::UIColor::white());
  // Takes the title field's frame and stays hidden until showWholeTitle puts it in the field's
  // place.
  readOnlyTitleView = std::make_shared<platform::UITextView>(titleField->frame());
  readOnlyTitleView->setAccessibilityIdentifier("readOnlyTitleView");
  readOnlyTitleView->setBackgroundColor(platform::UIColor::white());
  // The text starts where the field's does.
  readOnlyTitleView->setTextContainerInset({12, 5, 12, 5});
  readOnlyTitleView->isEditable = false;
  readOnlyTitleView->setHidden(true);
  descriptionLbl = makeLabel(CGRect{20, 204, 350, 22}, "Description", "descriptionLbl");
  descView = std::make_shared<platform::UIView>(CGRect{20, 230, 350, 150});
  descView->setBackgroundColor(platform::UIColor::white());
  // Set in by 4 on each side of descView, so the text stays clear of its border: 350 - 8 = 342
  // wide and 150 - 8 = 142 high.
  descriptionField = std::make_shared<platform::UITextView>(CGRect{4, 4, 342, 142});
  descriptionField->setText("");
  descriptionField->setAccessibilityIdentifier("descriptionField");
  descView->addSubview(descriptionField);
  uploadLbl = makeLabel(CGRect{20, 396, 350, 22}, "Attachment (optional)", "uploadLbl");
  uploadAttachmentBtn = makeButton(CGRect{20, 422, 350, 44}, uploadPhotographTitle, "uploadAttachmentBtn");
  uploadAttachmentBtn->setTitleColor(appNavy(), platform::UIControlStateNormal);
  uploadAttachmentBtn->setBackgroundColor(platform::UIColor::white());
  attachmentsImgView = std::make_shared<platform::UIImageView>(CGRect{20, 476, 180, 180});
  attachmentsImgView->setAccessibilityIdentifier("attachmentsImgView");
  attachmentsImgView->setContentMode(platform::UIViewContentMode::scaleAspectFit);
  crossBtn = makeButton(CGRect{206, 476, 30, 30}, "X", "crossBtn");
  newTicketBn = makeButton(CGRect{70, 720, 250, 52}, "Submit", "newTicketBn");
  // The element type is written out because the views are of different classes, and a bare braced
  // list would have no common type to deduce.
  for (const std::shared_ptr<platform::UIView>& child : std::initializer_list<std::shared_ptr<platform::UIView>>{
           header.view, titleLbl, titleField, readOnlyTitleView, descriptionLbl, descView, uploadLbl, uploadAttachmentBtn,
           attachmentsImgView, crossBtn, newTicketBn}) {
    root->addSubview(child);
  }
}

void CreateTicketViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setUpTicketForm();
  auto self = sharedAs<CreateTicketViewController>();
  using Form = CreateTicketViewController;
  backBtn->addTarget(self, &Form::backBtnAction, platform::UIControlEventTouchUpInside);
  newTicketBn->addTarget(self, &Form::addNewTicketBtnAction, platform::UIControlEventTouchUpInside);
  uploadAttachmentBtn->addTarget(self, &Form::openActionSheet, platform::UIControlEventTouchUpInside);
  crossBtn->addTarget(self, &Form::crossBtnAction, platform::UIControlEventTouchUpInside);
  notificationBtn->addTarget(self, &Form::notificationBtnAction, platform::UIControlEventTouchUpInside);
}

// Puts everything the participant can change into one string, so that an edit or another picture
// makes it differ. A title of Login, a description of No code and no picture give Login, a line
// break, No code and a line break. unsentThings and giving both hand it on, so they must go on
// using the same form of it.
std::string CreateTicketViewController::formWords() const {
  return titleField->text().value_or("") + "\n" + descriptionField->text().value_or("") + "\n" + selBodyImg;
}

std::vector<UnsentThing> CreateTicketViewController::unsentThings() const {
  // A filed ticket is only read, so its filled fields are not unsent words.
  if (isShowTticket.value_or(false)) return {};
  const auto& title = titleField->text();
  // Reports nothing only when all three parts are empty; a picture alone is enough to count.
  if (title.value_or("").empty() && descriptionField->text().value_or("").empty() && selBodyImg.empty()) return {};
  return {{"ticket", title, submission.outcome(formWords())}};
}

void CreateTicketViewController::viewDidDisappear(bool animated) {
  BaseViewController::viewDidDisappear(animated);
  submission.disappeared(*this);
}

// Does the styling both uses share, then branches and returns early for a filed ticket. The title
// field's font has to be set before showWholeTitle, which copies it and measures with it.
void CreateTicketViewController::setUpTicketForm() {
  if (auto tabs = tabBarController()) tabs->tabBar().setHidden(true);
  // Half of the button's width, 30 / 2 = 15, just as the 26 below is half of Submit's height of
  // 52.
  styleButton(*crossBtn, static_cast<int>(crossBtn->frame().width()) / 2, appCyan(), platform::UIColor::white());
  styleButton(*newTicketBn, 26, appCyan(), platform::UIColor::white());
  setWhiteBorder(*attachmentsImgView, 3);
  titleField->setFont(screenFont("Roboto-Regular", 17));
  descriptionField->setFont(screenFont("Roboto-Regular", 17));
  descriptionField->textColor = appNavy();
  for (const auto& caption : {titleLbl, descriptionLbl, uploadLbl}) {
    caption->setFont(screenFont("Roboto-Regular", 14));
    caption->setTextColor(appNavy());
  }
  setBorder(*descView, 3, appLightGray(), 1);
  crossBtn->setHidden(true);
  if (isShowTticket.value_or(false)) {
    newTicketBn->setHidden(true);
    descriptionField->setText(descStr);
    titleField->setText(titleStr);
    titleHeadingLbl->setText(titleStr);
    titleField->setEnabled(false);
    showWholeTitle();
    descriptionField->isEditable = false;
    // A ticket sent without a photograph names none: there is nothing to fetch or frame.
    const bool hasPhotograph = attachedImg && !attachedImg->empty();
    showAttachmentRow(hasPhotograph);
    // Fetched after the row is laid out, so the picture's frame is in place before the reply
    // arrives.
    if (hasPhotograph) loadAttachment(*attachedImg);
    return;
  }
  titleField->setEnabled(true);
  descriptionField->isEditable = true;
  newTicketBn->setHidden(false);
  titleHeadingLbl->setText("New Ticket");
  // A new form starts without a picture; takeAttachmentImage and crossBtnAction lay the row out
  // again as one comes and goes.
  showAttachmentRow(false);
}

// TicketFormRules decides which parts show and what the button says; this applies the answer and
// does the placing. It works from the present frames, so it can be called again after each change.
void CreateTicketViewController::showAttachmentRow(bool hasPhotograph) {
  const auto row = TicketFormRules::attachmentRow(isShowTticket.value_or(false), hasPhotograph);
  uploadAttachmentBtn->setHidden(!row.buttonShown);
  uploadAttachmentBtn->setTitle(row.buttonTitle, platform::UIControlStateNormal);
  uploadLbl->setHidden(!row.captionShown);
  attachmentsImgView->setHidden(!row.pictureShown);
  // The picture sits under the button, or in its place when there is none.
  CGRect picture = attachmentsImgView->frame();
  // With the button the picture starts at 422 + 44 + 10 = 476. Without it the start is 396 + 22 +
  // 6 = 424, plus whatever showWholeTitle moved the caption down.
  picture.origin.y = row.buttonShown ? uploadAttachmentBtn->frame().maxY() + 10 : uploadLbl->frame().maxY() + 6;
  attachmentsImgView->setFrame(picture);
  // The cross keeps level with the picture's top edge; only its y changes.
  CGRect cross = crossBtn->frame();
  cross.origin.y = picture.origin.y;
  crossBtn->setFrame(cross);
}

// Swaps the one-line field for a text view that wraps the title, then moves what lies below by the
// height gained. It may run only once for a loaded view, because each run would add the shift
// again.
void CreateTicketViewController::showWholeTitle() {
  const CGRect field = titleField->frame();
  readOnlyTitleView->setText(titleStr);
  readOnlyTitleView->setFont(titleField->font());
  readOnlyTitleView->textColor = titleField->textColor;
  // The text and the font are set by now, as both decide where the title wraps. Only the width is
  // given; the height is what is being asked for.
  const platform::CGFloat wrapped = readOnlyTitleView->sizeThatFits({field.width(), 0}).height;
  // A wrapped height of 30 gives 44 and no shift, 90 gives 90 and moves the rest down by 46, and
  // 200 gives 164 and moves it by 120. std::clamp needs its lower bound, the field's 44, to stay
  // at or under the upper one.
  const platform::CGFloat height = std::clamp(wrapped, field.height(), kTicketTitleMostHeight);
  readOnlyTitleView->setFrame(CGRect{field.origin.x, field.origin.y, field.width(), height});
  readOnlyTitleView->setHidden(false);
  titleField->setHidden(true);
  for (const std::shared_ptr<platform::UIView>& below : std::initializer_list<std::shared_ptr<platform::UIView>>{
           descriptionLbl, descView, uploadLbl, attachmentsImgView, crossBtn}) {
    CGRect frame = below->frame();
    frame.origin.y += height - field.height();
    below->setFrame(frame);
  }
}

void CreateTicketViewController::loadAttachment(const std::string& path) {
  requestForScreen(
      sharedAs<CreateTicketViewController>(), WebApiType::GetAttachment({{"imagePath", path}}),
      &DataViewModel::passAttachmentData,
      [](CreateTicketViewController& screen, const platform::Data& data) {
        screen.handleAttachmentReply(std::nullopt, data);
      },
      [](CreateTicketViewController& screen, const RequestFailure& failure) {
        // A failure that was merely an empty reply becomes neither an error nor data, which
        // handleAttachmentReply passes over without an alert.
        screen.handleAttachmentReply(failure.empty ? std::nullopt : std::optional(failure.text), std::nullopt);
      },
      {.send = RouterSend::data, .offlineTitle = std::nullopt});
}

// loadAttachment fills at most one of the two arguments: an error brings an alert, data goes on to
// the picture, and neither does nothing.
void CreateTicketViewController::handleAttachmentReply(const std::optional<std::string>& errorText,
                                                       const std::optional<platform::Data>& data) {
  if (errorText) return showAlert("Please login again", "", "Retry");
  if (!data) return;
  auto image = platform::UIImage::fromData(*data);
  Log::debug(image ? "Ticket attachment: a picture" : "Ticket attachment: not a picture");
  std::weak_ptr<platform::UIImageView> imageView = attachmentsImgView;
  // The image is set on a later turn of the main loop, and the weak pointer keeps a closed
  // screen's view from being held until then. Data that is no picture gives a null image, so the
  // view shows none.
  platform::RunLoop::main().post([imageView, image] {
    if (auto alive = imageView.lock()) alive->setImage(image);
  });
}

// Nothing is sent until the rules raise no alert. The texts are read once, so what was checked is
// also what goes into the ticket.
void CreateTicketViewController::addNewTicketBtnAction() {
  const auto title = titleField->text();
  const auto description = descriptionField->text();
  if (!title || !description) return;
  if (auto alert = TicketFormRules::validationAlert(*title, *description)) {
    showAlert(*alert, "", "OK");
    return;
  }
  createTicket(*title, *description, selBodyImg);
}

// Describes the ticket as the fields hold it at the moment of the call: its words, how it would be
// listed, and the picture decoded from its base64 text, or none. createTicket and readBackTicket
// both use it, so the ticket is described alike when it is sent and when its fate is in doubt.
FormGiving CreateTicketViewController::giving() const {
  const std::string title = titleField->text().value_or("");
  const std::string description = descriptionField->text().value_or("");
  return {formWords(), {}, ticketListedAs(title, description, !selBodyImg.empty()),
          selBodyImg.empty() ? std::nullopt : SentPicture::fromBase64(selBodyImg)};
}

void CreateTicketViewController::createTicket(const std::string& title, const std::string& description,
                                              const std::string& attachment) {
  // The user id comes first because the list of tickets is asked for by user. Without one this
  // stops at an alert and leaves the form filled.
  const auto userId = storedUserId();
  if (!userId) return showAlert("Please login again", "", "OK");
  // Logs the attachment's length only, never its text.
  Log::debug("Ticket: sending, attachment " + std::to_string(attachment.size()) + " characters");
  // The body is built now and kept in the callback, so the ticket goes out as it was checked even
  // if the fields change before the callback runs.
  submitFormThing<CreateTicketViewController, SupportDataModel>(
      sharedAs<CreateTicketViewController>(), &CreateTicketViewController::submission, giving(), ticketsList(*userId),
      [body = TicketFormRules::body(title, description, attachment)](CreateTicketViewController& screen,
                                                                     const FormSubmission::Outgoing& out) {
        screen.sendTicket(body, out.key);
      },
      [](CreateTicketViewController& screen) { screen.ticketReceived(); });
}

// Both the first sending and the one readBackTicket passes on come through here, each with the key
// its callback was given, which travels with the request.
void CreateTicketViewController::sendTicket(const TextParameters& body, const std::shared_ptr<SubmissionKey>& key) {
  requestForScreen(
      sharedAs<CreateTicketViewController>(), WebApiType::CreateNewTicket(body), &DataViewModel::decodeTicketReply,
      [](CreateTicketViewController& screen, const ForgotPassModel& reply) {
        screen.handleCreateTicketReply(std::nullopt, reply);
      },
      [](CreateTicketViewController& screen, const RequestFailure& failure) {
        // Only a stated failure is shown as an error. Any other leaves open whether the ticket was
        // filed, so it goes to readBackTicket instead of telling the participant that it failed.
        if (!failure.stated) return screen.readBackTicket();
        screen.handleCreateTicketReply(failure.text, std::nullopt);
      },
      {.offlineTitle = std::nullopt, .submission = key});
}

void CreateTicketViewController::readBackTicket() {
  const auto userId = storedUserId();
  // Without a user id there is no list of tickets to name, so the general alert is all that is
  // left.
  if (!userId) return showInDoubtAlert(*this);
  // The body is built again from the fields because the one sent earlier was not kept on the
  // screen. giving() reads the same fields within this call, so the description and the body
  // agree.
  tellFormThingInDoubt<CreateTicketViewController, SupportDataModel>(
      sharedAs<CreateTicketViewController>(), &CreateTicketViewController::submission, giving(), ticketsList(*userId),
      [](CreateTicketViewController& screen) { screen.ticketReceived(); }, nullptr,
      [body = TicketFormRules::body(titleField->text().value_or(""), descriptionField->text().value_or(""),
                                    selBodyImg)](CreateTicketViewController& screen,
                                                 const FormSubmission::Outgoing& out) {
        screen.sendTicket(body, out.key);
      });
}

// sendTicket fills exactly one of the two arguments. A reply that arrived can still turn the
// ticket down: an outcome that is not saved shows its title and leaves the form filled for another
// try.
void CreateTicketViewController::handleCreateTicketReply(const std::optional<std::string>& errorText,
                                                         const std::optional<ForgotPassModel>& reply) {
  if (errorText) return showAlert(*errorText, "", "OK");
  if (!reply) return;
  const auto outcome = TicketFormRules::outcome(*reply);
  if (!outcome.saved) {
    showAlert(outcome.title, "", "OK");
    return;
  }
  ticketReceived();
}

// Reached from a saved reply and handed as a callback to both submission helpers. The picture's
// text is dropped at once, but the form closes only when OK is tapped, and a form that is gone by
// then is left alone.
void CreateTicketViewController::ticketReceived() {
  selBodyImg.clear();
  std::weak_ptr<CreateTicketViewController> weak = sharedAs<CreateTicketViewController>();
  showAlertWithAction(ticketReceivedTitle, "", "OK", [weak] {
    if (auto self = weak.lock()) self->closeTicketForm();
  });
}

void CreateTicketViewController::closeTicketForm() {
  // Undoes what notificationBtnAction sets, before the pop, so the flag is already down when the
  // screen beneath comes back.
  isFromSideMenu = false;
  if (auto navigation = navigationController()) navigation->popViewController(true);
}

// The sheet only chooses the source; both ways end in takeAttachmentImage. The choices hold the
// form weakly, and cancelling has nothing to undo.
void CreateTicketViewController::openActionSheet() {
  std::weak_ptr<CreateTicketViewController> weak = sharedAs<CreateTicketViewController>();
  presentPhotoSourceSheet(*this, {.camera =
                                      [weak] {
                                        if (auto self = weak.lock()) self->openCustomCamera();
                                      },
                                  .gallery =
                                      [weak] {
                                        if (auto self = weak.lock()) self->openPhotoLibrary();
                                      },
                                  .cancel = {}});
}

void CreateTicketViewController::openCustomCamera() {
  // The form serves as several delegates at once; the cast picks the one the camera reports to.
  presentCustomCamera(*this, std::static_pointer_cast<CustomCameraDelegate>(sharedAs<CreateTicketViewController>()));
}

void CreateTicketViewController::openPhotoLibrary() {
  presentPhotoLibrary(*this, std::static_pointer_cast<platform::UIImagePickerControllerDelegate>(
                                 sharedAs<CreateTicketViewController>()));
}

// Names the photograph by the title typed so far, read afresh at each call.
UnsentThing CreateTicketViewController::cameraPhotograph() const {
  return UnsentThing("photograph for the ticket", titleField->text());
}

void CreateTicketViewController::didFinishPickingImage(const std::shared_ptr<platform::UIImage>& image) {
  takeAttachmentImage(image);
}

void CreateTicketViewController::didFinishPickingMedia(platform::UIImagePickerController&,
                                                       const platform::UIImagePickerMediaInfo& info) {
  // Takes the picker's original image and leaves closing the picker to takeAttachmentImage.
  if (info.originalImage) takeAttachmentImage(info.originalImage);
}

void CreateTicketViewController::imagePickerControllerDidCancel(platform::UIImagePickerController& picker) {
  picker.dismiss(true);
}

// Camera and library meet here. The picture is kept twice, as an image to show and as text in
// selBodyImg to send, and a second picture replaces the first in both, so a ticket carries one at
// most.
void CreateTicketViewController::takeAttachmentImage(const std::shared_ptr<platform::UIImage>& image) {
  attachmentsImgView->setImage(image);
  selBodyImg = TicketFormRules::attachmentText(image);
  showAttachmentRow(true);
  // The check keeps dismiss from being called when nothing is presented over the form.
  if (presentedViewController()) dismiss(true);
}

// Takes back all that takeAttachmentImage did: the image, the text and the layout. If selBodyImg
// stayed filled, the removed picture would still be sent and still count as unsent.
void CreateTicketViewController::crossBtnAction() {
  attachmentsImgView->setImage(nullptr);
  selBodyImg.clear();
  showAttachmentRow(false);
}

void CreateTicketViewController::backBtnAction() {
  if (auto navigation = navigationController()) navigation->popViewController(true);
}

void CreateTicketViewController::notificationBtnAction() {
  // Set before the push, so the flag is already up when the notifications screen is made.
  isFromSideMenu = true;
  pushScene(*this, "Main", "NotificationsViewController");
}

}  // namespace app
