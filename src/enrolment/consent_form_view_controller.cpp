/*
 * Shows a consent or assent form with a signature pad, sends what was signed and moves the
 * participant on once the server holds it. The consentType set on the form picks its captions, the
 * rows shown, the request body and the next screen. Submit encodes the drawing, goes through
 * readConsent and then posts. The outcome is an alert or moveOnAfterSave, and a failure the back
 * end did not state goes back through readConsent to find out what was stored. The sent_ words and
 * the count of signature changes tell whether the form still shows what was sent.
 */
#include "src/enrolment/consent_form_view_controller.h"

#include "platform/foundation/date.h"
#include "platform/foundation/log.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "src/base/alerts.h"
#include "src/base/date_helpers.h"
#include "src/base/jpeg_base64.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"
#include "src/components/screen_header.h"
#include "src/base/screen_routing.h"
#include "src/base/session_store.h"
#include "src/base/styling.h"
#include "src/enrolment/approval_status.h"
#include "src/enrolment/save_outcome.h"
#include "src/enrolment/scroll_indicator.h"
#include "src/components/submit_in_doubt.h"
#include "src/components/screen_request.h"
#include "src/components/scroll_slider.h"
#include "src/network/relay_text_or_data.h"
#include "src/network/data_view_model.h"
#include "src/network/reply_texts.h"
#include "src/network/idempotency_key.h"
#include "src/network/records/approval_data_model.h"
#include "src/network/records/study_description_data_model.h"

namespace app {

using platform::CGRect;
using platform::UIColor;

namespace {

constexpr const char* kStatement =
    "You have been given copies of the consent form and the Experimental Subject's Bill of Rights to keep";
constexpr const char* kSignatureMissingTitle = "Signature is mandatory for the submission of consent";
constexpr const char* kNoUserNameTitle = "Your name is missing from this session. Please sign in again.";

}  // namespace

// Builds the views without regard to the kind of form. Rows inside the scroll view get y 0 here,
// because stackShownRows sets their vertical place from viewDidLoad, after layOutForKind has
// hidden the ones not wanted.
void ConsentFormViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  root->setBackgroundColor(UIColor::white());
  setView(root);
  const ScreenHeader header = makeScreenHeader("Consent Form", "titleLbl", HeaderBell::none);
  backBtn = header.backButton;
  titleLbl = header.title;
  scrollView = std::make_shared<platform::UIScrollView>(CGRect{0, 100, 362, 744});
  scrollView->setAccessibilityIdentifier("scrollView");
  scrollHidingView = makeScrollStrip(CGRect{366, 100, 6, 744}, scrollSlider);
  // Widths only: the rows are stacked once the form knows which of them it shows.
  subTitleLbl = makeLabel(CGRect{16, 0, 330, 30}, "", "subTitleLbl");
  contentLbl = makeLabel(CGRect{16, 0, 330, 66}, "", "contentLbl");
  dateLbl = makeLabel(CGRect{16, 0, 200, 24}, "Date", "dateLbl");
  dateTextField = makeEntryField(CGRect{16, 0, 200, 40}, "dateTextField");
  datePicker = std::make_shared<platform::UIDatePicker>();
  datePicker->setHidden(true);
  ageLbl = makeLabel(CGRect{16, 0, 200, 24}, "Age", "ageLbl");
  ageField = makeEntryField(CGRect{16, 0, 120, 40}, "ageField");
  minorNameLbl = makeLabel(CGRect{16, 0, 330, 24}, "Participant's Name", "minorNameLbl");
  minorNameField = makeEntryField(CGRect{16, 0, 330, 40}, "minorNameField");
  parentNameLbl = makeLabel(CGRect{16, 0, 330, 24}, "Parent's Name", "parentNameLbl");
  parentNameField = makeEntryField(CGRect{16, 0, 330, 40}, "parentNameField");
  participantSignLbl = makeLabel(CGRect{16, 0, 330, 24}, "", "participantSignLbl");
  // The frame around the pad is 4 points wider on each side: 4 + 322 + 4 = 330 across and 4 + 182
  // + 4 = 190 down. Resizing one means resizing the other.
  outerSignView = std::make_shared<platform::UIView>(CGRect{16, 0, 330, 190});
  signatureView = std::make_shared<platform::SignatureView>(CGRect{4, 4, 322, 182});
  signatureView->setAccessibilityIdentifier("signatureView");
  outerSignView->addSubview(signatureView);
  // Three buttons of 98 share the 330 points of a full row with gaps of 18: Clear ends at 114,
  // Undo runs from 132 to 230, and Done from 248 to 346, the right edge of the fields above.
  clearBtn = makeButton(CGRect{16, 0, 98, 40}, "Clear", "clearBtn");
  undoBtn = makeButton(CGRect{132, 0, 98, 40}, "Undo", "undoBtn");
  doneBtn = makeButton(CGRect{248, 0, 98, 40}, "Done", "doneBtn");
  submitBtn = makeButton(CGRect{16, 0, 330, 52}, "Submit", "submitBtn");
  for (const std::shared_ptr<platform::UIView>& child : std::initializer_list<std::shared_ptr<platform::UIView>>{
           subTitleLbl, contentLbl, dateLbl, dateTextField, datePicker, ageLbl, ageField, minorNameLbl, minorNameField,
           parentNameLbl, parentNameField, participantSignLbl, outerSignView, clearBtn, undoBtn, doneBtn, submitBtn}) {
    scrollView->addSubview(child);
  }
  for (const std::shared_ptr<platform::UIView>& child :
       std::initializer_list<std::shared_ptr<platform::UIView>>{header.view, scrollView, scrollHidingView}) {
    root->addSubview(child);
  }
}

void ConsentFormViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setupForm();
  auto self = sharedAs<ConsentFormViewController>();
  submitBtn->addTarget(self, &ConsentFormViewController::submitBtnAction, platform::UIControlEventTouchUpInside);
  clearBtn->addTarget(self, &ConsentFormViewController::clearBtnAction, platform::UIControlEventTouchUpInside);
  undoBtn->addTarget(self, &ConsentFormViewController::undoBtnAction, platform::UIControlEventTouchUpInside);
  doneBtn->addTarget(self, &ConsentFormViewController::doneBtnAction, platform::UIControlEventTouchUpInside);
  backBtn->addTarget(self, &ConsentFormViewController::backBtnAction, platform::UIControlEventTouchUpInside);
}

void ConsentFormViewController::setupForm() {
  // The picker stays hidden and only supplies the day the form was loaded. The field showing that
  // day takes no touches, so the date sent is this one and not one the signer typed.
  datePicker->setDate(platform::Date::now());
  dateTextField->setText(dateToString(datePicker->date(), "MM/dd/yy"));
  contentLbl->setText(kStatement);
  for (const auto& label :
       {contentLbl, participantSignLbl, dateLbl, ageLbl, subTitleLbl, minorNameLbl, parentNameLbl}) {
    label->setFont(screenFont("Roboto-Regular", 17));
    label->setTextColor(appNavy());
  }
  for (const auto& field : {parentNameField, dateTextField, minorNameField}) {
    field->setFont(screenFont("Roboto-Regular", 14));
  }
  dateTextField->setUserInteractionEnabled(false);
  dateTextField->textAlignment = platform::NSTextAlignment::center;
  // The pad reports the start and end of a stroke to this form, which is how the signed flag, the
  // change count and the scroll lock follow the drawing.
  signatureView->delegate =
      std::static_pointer_cast<platform::SignatureViewDelegate>(sharedAs<ConsentFormViewController>());
  for (const auto& field : {dateTextField, ageField, minorNameField, parentNameField}) {
    setColoredBorder(*field, 5, UIColor::black());
  }
  titleLbl->setFont(screenFont("Roboto-Bold", 20));
  titleLbl->setTextColor(UIColor::white());
  backBtn->titleLabel()->setFont(screenFont("Roboto-Bold", 17));
  styleButton(*submitBtn, 26, appCyan(), UIColor::white());
  submitBtn->titleLabel()->setFont(screenFont("Roboto-Bold", 20));
  for (const auto& button : {clearBtn, undoBtn, doneBtn}) {
    styleButton(*button, 8, appLightGray(), appNavy());
  }
  setBlackBorder(*outerSignView, 3);
  setBorder(*signatureView, 3, UIColor::lightGray(), 0.3);
  // consentType must be set before the view loads: this is the one place that lays the form out
  // for its kind, while sending and moving on read consentType again later. A change after this
  // point would leave the rows of one kind with the request of another.
  layOutForKind(consentFormKind(consentType));
}

// Sets the texts and hides the rows this kind does not ask for, then stacks the rest. The stacking
// has to come last, since it reads the hidden flags set here. An adult form shows neither age nor
// names, an assent shows age and the minor's name, and a parent's consent shows both names.
void ConsentFormViewController::layOutForKind(ConsentFormKind kind) {
  const ConsentFormTexts texts = consentFormTexts(kind);
  subTitleLbl->setText(texts.title);
  titleLbl->setText(texts.title);
  participantSignLbl->setText(texts.signatureCaption);
  const bool assent = kind == ConsentFormKind::assent;
  const bool adult = kind == ConsentFormKind::adult;
  ageLbl->setHidden(!assent);
  ageField->setHidden(!assent);
  minorNameLbl->setHidden(adult);
  minorNameField->setHidden(adult);
  // Other kinds that show this row keep the caption given in loadView.
  if (assent) minorNameLbl->setText("Adolesent's Name");
  // Only a parent's consent sends the parent's name, so no other form asks for it.
  parentNameLbl->setHidden(kind != ConsentFormKind::belowEighteen);
  parentNameField->setHidden(kind != ConsentFormKind::belowEighteen);
  stackShownRows();
}

// Walks the rows from top to bottom and leaves out hidden ones, so that they take no space. Each
// pair holds a row and the gap below it. For an adult form y goes 12, 48, 122, 148, 200, 230, 430,
// 494 and ends at 570; the four extra rows of an assent or a parent's consent add 156, giving 726.
// A new row must be added here as well as in loadView, or it stays at y 0.
void ConsentFormViewController::stackShownRows() {
  const std::pair<std::shared_ptr<platform::UIView>, platform::CGFloat> rows[] = {
      {subTitleLbl, 6},        {contentLbl, 8},     {dateLbl, 2},         {dateTextField, 12}, {ageLbl, 2},
      {ageField, 12},          {minorNameLbl, 2},   {minorNameField, 12}, {parentNameLbl, 2},  {parentNameField, 12},
      {participantSignLbl, 6}, {outerSignView, 10}, {clearBtn, 24},       {submitBtn, 24}};
  platform::CGFloat y = 12;
  for (const auto& [row, gap] : rows) {
    if (row->isHidden()) continue;
    platform::CGRect frame = row->frame();
    frame.origin.y = y;
    row->setFrame(frame);
    y += frame.height() + gap;
  }
  // Undo and Done stand on the same line as Clear, so only Clear is in the list above and the
  // other two copy its y once it is placed.
  for (const auto& button : {undoBtn, doneBtn}) {
    platform::CGRect frame = button->frame();
    frame.origin.y = clearBtn->frame().origin.y;
    button->setFrame(frame);
  }
  // y now lies below the last shown row and its gap, which makes it the full height of the
  // content.
  scrollView->setContentSize({scrollView->frame().width(), y});
}

void ConsentFormViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  scrollView->setDelegate(
      std::static_pointer_cast<platform::UIScrollViewDelegate>(sharedAs<ConsentFormViewController>()));
  // The content height was fixed in viewDidLoad, so the slider's range can be taken from it here.
  setupScrollSlider();
}

// The pad lies inside the scroll view, so a vertical stroke could otherwise drag the form instead
// of drawing.
void ConsentFormViewController::didStartDrawing(platform::SignatureView&) { scrollView->isScrollEnabled = false; }

void ConsentFormViewController::didFinishDrawing(platform::SignatureView& pad) {
  signatureChanged(pad.hasSignature());
  // Scrolling stays locked between strokes, so a signature of several strokes can be finished
  // without the form moving. Done is what unlocks it.
  scrollView->isScrollEnabled = false;
}

void ConsentFormViewController::clearBtnAction() {
  signatureView->clear();
  signatureChanged(false);
}

// Asks the pad what is left instead of assuming it is empty: after two strokes, one undo still
// leaves a signature and Submit stays possible.
void ConsentFormViewController::undoBtnAction() {
  signatureView->undoLastStroke();
  // Undoing the last stroke leaves nothing signed.
  signatureChanged(signatureView->hasSignature());
}

// Every change to the pad must pass through here. The count only goes up, so drawing, clearing and
// drawing again gives 3 and not 1, and a redrawn signature is never taken for the one sent before.
void ConsentFormViewController::signatureChanged(bool signedNow) {
  signNonEmpty = signedNow;
  ++signatureDrawings_;
}

// Joins the answers with line breaks into one text that is compared and not shown. The signature
// takes part through its change count, as in "Ann\nBo\n\n03/05/25\n2" for a parent's consent with
// no age and two changes. An empty field keeps its line, so a name moved from one field to the
// other still counts as a change.
std::string ConsentFormViewController::consentWords() const {
  return parentNameField->text().value_or("") + "\n" + minorNameField->text().value_or("") + "\n" +
         ageField->text().value_or("") + "\n" + dateTextField->text().value_or("") + "\n" +
         std::to_string(signatureDrawings_);
}

void ConsentFormViewController::doneBtnAction() { scrollView->isScrollEnabled = true; }

void ConsentFormViewController::backBtnAction() {
  if (auto navigation = navigationController()) navigation->popViewController(true);
}

void ConsentFormViewController::submitBtnAction() {
  // Ends editing first, so the keyboard is gone before an alert or the next screen comes up.
  view()->endEditing(true);
  if (!signNonEmpty) return showAlert(kSignatureMissingTitle, "", "OK");
  auto image = signatureView->signatureImage();
  if (!image) return;
  // Encoding can yield nothing. The signer is then told and no request starts, so a consent never
  // leaves with an empty signature.
  const auto signature = jpegBase64(*image);
  if (!signature) return showAlert(unreadablePhotoTitle, "", "OK");
  sendConsentForm(*signature);
}

// Before a consent in doubt goes again the form asks the back end: held, it goes on as saved (told
// saved as first given where the form changed since, as no call changes a consent), and nothing is
// sent; not held, it goes as it stands; the read failing too, nothing goes.
void ConsentFormViewController::sendConsentForm(const std::string& signature) {
  const auto userName = Stored::userName.value();
  if (!userName) return showAlert(kNoUserNameTitle, "", "OK");
  // The step handed over may run only after a read has come back, so it holds its own copies of
  // the signature and the name and is given the form again as an argument.
  readConsent(consentKey(consentFormKind(consentType)), [signature, userName = *userName](ConsentFormViewController& form) {
    form.postConsentForm(signature, userName);
  });
}

void ConsentFormViewController::postConsentForm(const std::string& signature, const std::string& userName) {
  const ConsentInputs inputs{.age = ageField->text().value_or(""),
                             .date = dateTextField->text().value_or(""),
                             .parentName = parentNameField->text().value_or(""),
                             .minorName = minorNameField->text().value_or(""),
                             .userName = userName,
                             .signature = signature};
  // Names, age and signature stay out of the log.
  platform::Log::debug("Consent form sent");
  const ConsentFormKind kind = consentFormKind(consentType);
  const auto key = consentKey(kind);
  // Noted before the request starts, so that consentFoundHeld has something to compare with if the
  // outcome is learned from a read. The words and the body's names, age and date are taken in the
  // same call and therefore agree.
  sent_.leaving(key, consentWords());
  requestForScreen(
      sharedAs<ConsentFormViewController>(), WebApiType::SentConsentForm(consentBody(kind, inputs)),
      &DataViewModel::decodeConsentSaveReply,
      [](ConsentFormViewController& form, const ConsentDataModel& reply) {
        ConsentViewModel::forwardConsentSaveResult(reply, std::nullopt, std::nullopt, form.consentSaved());
      },
      [key](ConsentFormViewController& form, const RequestFailure& failure) {
        // The order of these tests matters. A stated refusal for lateness ends this form, a
        // failure with no stated answer may hide a stored consent and is looked up under the same
        // key, and any other stated refusal is shown as text with the form left open for another
        // try.
        if (failure.stated && failure.code == refusedAsTooLate) return form.showConflict(failure.text);
        if (!failure.stated) return form.readConsent(key);
        ConsentViewModel::forwardConsentSaveResult(std::nullopt, std::nullopt, failure.text, form.consentSaved());
      },
      {.offlineTitle = std::nullopt, .submission = key});
}

// The road has let the key go with the refusal.
void ConsentFormViewController::showConflict(const std::string& reason) {
  std::weak_ptr<ConsentFormViewController> weak = sharedAs<ConsentFormViewController>();
  showAlertWithAction(reason, "", "OK", [weak] {
    if (auto form = weak.lock()) form->backBtnAction();
  });
}

void ConsentViewModel::forwardConsentSaveResult(const std::optional<ConsentDataModel>& reply,
                                                const std::optional<FailureModel>& failure,
                                                const std::optional<std::string>& errorText,
                                                const Completion& completion) {
  relayTextOrData(reply, failure, errorText, completion);
}

// Holds the form weakly, so a reply that arrives after the form has gone is dropped.
ConsentViewModel::Completion ConsentFormViewController::consentSaved() {
  std::weak_ptr<ConsentFormViewController> weak = sharedAs<ConsentFormViewController>();
  return [weak](std::optional<std::string> errorText, std::optional<ConsentModel> record) {
    if (auto self = weak.lock()) self->handleConsentSaveReply(errorText, record);
  };
}

void ConsentFormViewController::handleConsentSaveReply(const std::optional<std::string>& errorText,
                                                       const std::optional<ConsentModel>& saved) {
  // Moving on needs three things in turn: no error text, a record, and no refusal inside that
  // record. A reply with neither text nor record gets the general text for an unexpected reply.
  if (errorText || !saved) return showAlert(errorText.value_or(reply_texts::unexpectedReply), "", "OK");
  const ConsentModel& record = *saved;
  if (auto refusal = saveRefusalTitle(record)) return showAlert(*refusal, "", "OK");
  moveOnAfterSave();
}

namespace {

// The read of what the server holds of a consent in doubt, then: with `send`, before it goes
// again (`askBeforeSending`); without, to tell a save whose outcome is unknown (`tellSubmitInDoubt`).
template <typename Read>
void settleConsent(const std::shared_ptr<ConsentFormViewController>& form, const std::shared_ptr<SubmissionKey>& key,
                   ReadBackRequest<ConsentFormViewController, Read> read,
                   std::function<void(ConsentFormViewController&)> send) {
  const auto held = [](ConsentFormViewController& alive) { alive.consentFoundHeld(); };
  // An empty send means the consent has already gone out, so the read can only report on it. The
  // test must come before send is moved into the call below.
  if (!send) return tellSubmitInDoubt<ConsentFormViewController, Read>(form, key, std::move(read), held);
  askBeforeSending<ConsentFormViewController, Read>(
      form, key, std::move(read), std::move(send), held,
      [](ConsentFormViewController& alive) { showInDoubtAlert(alive); });
}

}  // namespace

void ConsentFormViewController::readConsent(const std::shared_ptr<SubmissionKey>& key,
                                            std::function<void(ConsentFormViewController&)> send) {
  const ConsentFormKind kind = consentFormKind(consentType);
  // A parent's consent shows in the document due next; any other in the participant's status.
  if (kind == ConsentFormKind::belowEighteen) {
    return settleConsent<StudyDescriptionDataModel>(
        sharedAs<ConsentFormViewController>(), key,
        {.read = routerStart(WebApiType::GetConsent(), RouterSend::data),
         .decode = &DataViewModel::decodeConsentForm,
         .shows = [kind](ConsentFormViewController&, const StudyDescriptionDataModel& due) {
           // This reply names the document now due and says nothing of enrolment, hence the false.
           // The other branch has only the enrolment status and passes no document type.
           return HeldThere{.recordHeld = consentShownHeld(kind, due.data.consentType, false)};
         }},
        std::move(send));
  }
  settleConsent<ApprovalDataModel>(
      sharedAs<ConsentFormViewController>(), key,
      {.read = routerStart(WebApiType::GetApproval(), RouterSend::data),
       .decode = &DataViewModel::decodeApproval,
       .shows = [kind](ConsentFormViewController&, const ApprovalDataModel& approval) {
         const bool enrolled = approvalState(approval.data.status) == ApprovalState::enrolled;
         return HeldThere{.recordHeld = consentShownHeld(kind, std::nullopt, enrolled)};
       }},
      std::move(send));
}

void ConsentFormViewController::consentFoundHeld() {
  // Sent from an earlier form (before a restart), what it carried is not known here: saved.
  if (sent_.latest().empty() || sent_.latest() == consentWords()) return moveOnAfterSave();
  // No call changes a consent: the study keeps the form as it was first signed.
  std::weak_ptr<ConsentFormViewController> weak = sharedAs<ConsentFormViewController>();
  showSavedAsFirstGivenAlert(*this, "Your changes since were not sent: the study keeps the form as it was first signed.",
                             [weak] {
                               if (auto form = weak.lock()) form->moveOnAfterSave();
                             });
}

void ConsentFormViewController::moveOnAfterSave() {
  // Set before the next screen is pushed, so unsentThings reports nothing from here on and the
  // stored form is not taken for unsaved work.
  isSaved = true;
  if (consentFormKind(consentType) == ConsentFormKind::belowEighteen) {
    return pushScene(*this, "Main", "StudyDescriptionViewController");
  }
  markEnrolmentFinished();
  pushScene(*this, "Main", "TabBarController");
}

std::vector<UnsentThing> ConsentFormViewController::unsentThings() const {
  // Before loadView has run the fields and the pad are null pointers, so the loaded check must
  // come before they are read.
  if (isSaved || !isViewLoaded()) return {};
  // The date is left out because the form fills it in itself, so it is no sign that the
  // participant has entered something.
  const ConsentGiven given{.age = holdsTypedText({ageField}),
                           .participantName = holdsTypedText({minorNameField}),
                           .parentName = holdsTypedText({parentNameField}),
                           .signature = signatureView->hasSignature()};
  auto thing = consentGivenThing(consentFormKind(consentType), given, titleLbl->text(), sent_.outcome(consentWords()));
  if (!thing) return {};
  return {*thing};
}

void ConsentFormViewController::setupScrollSlider() {
  placeScrollIndicator(*scrollSlider, scrollHidingView->frame().width(), scrollHidingView->frame().height());
  // The range is in points of content, so scrollViewDidScroll can pass the offset on unscaled:
  // scrolled by 120, the slider stands at 120.
  scrollSlider->setMaximumValue(static_cast<float>(scrollableHeight(*scrollView)));
}

void ConsentFormViewController::scrollViewDidScroll(platform::UIScrollView& scrolled) {
  scrollSlider->setValue(static_cast<float>(scrolled.contentOffset().y));
}

}  // namespace app
