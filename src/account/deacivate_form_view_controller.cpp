/*
 * Runs the signed withdrawal from the typed reason and drawn signature to the end of the session.
 * Submit checks the reason and the signature flag, turns the drawing into base64 JPEG, and lets an
 * earlier send still in doubt be checked before anything is posted. A confirmed reply and a read
 * that finds the withdrawal held both finish in endAsWithdrawn; a refusal shows an alert and
 * leaves the form open. The pad callbacks, Clear and Undo keep a signature flag for validation and
 * a change counter that tells a redrawn signature from the one sent.
 */
#include "src/account/deacivate_form_view_controller.h"

#include "platform/foundation/date_formatter.h"
#include "platform/foundation/log.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "src/account/withdrawal_body.h"
#include "src/base/sign_in_return.h"
#include "src/base/alerts.h"
#include "src/base/jpeg_base64.h"
#include "src/base/navigation_flags.h"
#include "src/base/palette.h"
#include "src/base/screen_font.h"
#include "src/base/session_store.h"
#include "src/base/styling.h"
#include "src/components/screen_request.h"
#include "src/components/submit_in_doubt.h"
#include "src/account/withdrawal_read.h"
#include "src/network/data_view_model.h"
#include "src/network/reply_texts.h"

namespace app {

using platform::UIColor;

const char* const withdrawalConsequences =
    "Ending my participation means: \n    • I will no longer be contacted about this research study unless I "
    "need to be notified of a safety concern. \n     • Information about me, including my health information, "
    "will no longer be collected.\n\n I understand that any data collected as part of my participation in the "
    "study will remain as part of the study records and cannot be removed.";

std::string withdrawalStatement(const std::string& userName) {
  return "I, " + userName + " want to end my participation in this study.";
}

void DeacivateFormViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setUpWithdrawalForm();
  bindActions();
}

void DeacivateFormViewController::bindActions() {
  auto self = sharedAs<DeacivateFormViewController>();
  using Screen = DeacivateFormViewController;
  constexpr auto tap = platform::UIControlEventTouchUpInside;
  backBtn->addTarget(self, &Screen::backBtnAction, tap);
  submitBtn->addTarget(self, &Screen::submitBtnAction, tap);
  doneBtn->addTarget(self, &Screen::doneBtnAction, tap);
  clearBtn->addTarget(self, &Screen::clearBtnAction, tap);
  undoBtn->addTarget(self, &Screen::undoBtnAction, tap);
  signatureView->delegate = std::static_pointer_cast<platform::SignatureViewDelegate>(self);
}

void DeacivateFormViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // This repeats the set-up done in viewDidLoad. The label has its fitted height by then, so the
  // same text gives no growth and the form is not pushed down twice.
  setUpWithdrawalForm();
}

void DeacivateFormViewController::setUpWithdrawalForm() {
  if (auto tabs = tabBarController()) tabs->tabBar().setHidden(true);
  platform::DateFormatter formatter;
  formatter.setDateFormat("MM/dd/yy");
  // The date is for display: it comes from the picker, the field takes no input, and
  // withdrawalBody is given only the reason and the signature.
  dateTextField->setText(formatter.string(datePicker->date()));
  dateTextField->setUserInteractionEnabled(false);

  reasonTextView->setFont(screenFont("Roboto-Regular", 17));
  reasonTextView->textColor = appNavy();
  setBorder(*reasonTextView, 1, UIColor::lightGray(), 0.7);
  for (const auto& label : {contentLbl, participantSignLbl, dateLbl, subTitleLbl, nameContentLbl}) {
    label->setFont(screenFont("Roboto-Regular", 17));
    label->setTextColor(appNavy());
  }
  titleLbl->setFont(screenFont("Roboto-Bold", 20));
  titleLbl->setTextColor(UIColor::white());
  dateTextField->setFont(screenFont("Roboto-Regular", 14));
  setColoredBorder(*dateTextField, 5, UIColor::black());
  padLeft(*dateTextField);
  styleButton(*submitBtn, 26, appCyan(), UIColor::white());
  submitBtn->titleLabel()->setFont(screenFont("Roboto-Bold", 20));
  setBlackBorder(*outerSignView, 3);
  setBorder(*signatureView, 3, UIColor::lightGray(), 0.3);

  const auto userName = Stored::userName.value();
  nameContentLbl->setText(withdrawalStatement(userName.value_or("")));
  contentLbl->setText(std::string(withdrawalConsequences));
  fitConsequencesText();
}

void DeacivateFormViewController::fitConsequencesText() {
  // The whole text shows: the label grows and the form below it moves down the scroll view.
  const platform::CGRect frame = contentLbl->frame();
  // The width stays fixed and 10000 leaves ample height, so the result is the height of the
  // wrapped text. A label 220 high that needs 300 gives a growth of 80.
  const platform::CGFloat needed = contentLbl->sizeThatFits({frame.size.width, 10000}).height;
  const platform::CGFloat growth = needed - frame.size.height;
  if (growth <= 0) return;
  contentLbl->setFrame({frame.minX(), frame.minY(), frame.size.width, needed});
  for (const auto& child : scrollView->subviews()) {
    // `frame` still holds the label's old bounds, so this picks the views that began at or below
    // its old bottom edge. With the layout's values that edge is 96 + 220 = 316: the reason
    // caption at 324 moves, the name label at 44 stays.
    if (child == contentLbl || child->frame().minY() < frame.maxY()) continue;
    const platform::CGRect below = child->frame();
    child->setFrame({below.minX(), below.minY() + growth, below.size.width, below.size.height});
  }
  const platform::CGSize content = scrollView->contentSize();
  // The content grows by the same amount, or the end of the form would move out of the scroll
  // view's reach.
  scrollView->setContentSize({content.width, content.height + growth});
}

void DeacivateFormViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  // The screen holds the timer, so the timer's block holds the screen weakly; a strong pointer
  // would make a cycle for as long as the timer kept its block.
  std::weak_ptr<DeacivateFormViewController> weak = sharedAs<DeacivateFormViewController>();
  timerForShowScrollIndicator = platform::Timer::scheduledTimer(1.0, true, [weak](platform::Timer&) {
    if (auto self = weak.lock()) self->showScrollIndicatorsInContacts();
  });
}

void DeacivateFormViewController::viewDidDisappear(bool animated) {
  BaseViewController::viewDidDisappear(animated);
  // The timer repeats until it is invalidated; viewDidAppear starts a new one when the form shows
  // again.
  if (timerForShowScrollIndicator) timerForShowScrollIndicator->invalidate();
  timerForShowScrollIndicator = nullptr;
}

void DeacivateFormViewController::showScrollIndicatorsInContacts() {
  std::weak_ptr<platform::UIScrollView> weak = scrollView;
  platform::UIView::animate(0.5, [weak] {
    if (auto scroll = weak.lock()) scroll->flashScrollIndicators();
  });
}

void DeacivateFormViewController::didStartDrawing(platform::SignatureView&) {
  // A moving finger should draw, not scroll. Scrolling stays off between strokes too, until Done
  // turns it on again.
  scrollView->isScrollEnabled = false;
  signNonEmpty = true;
}

void DeacivateFormViewController::didFinishDrawing(platform::SignatureView&) {
  scrollView->isScrollEnabled = false;
  // Counted when the stroke ends, while signNonEmpty is already set when it starts.
  ++signatureChanges_;
}

void DeacivateFormViewController::backBtnAction() {
  // My Account sets this flag just before it pushes the form; Back and Submit both clear it.
  isFromSideMenu = false;
  if (auto navigation = navigationController()) navigation->popViewController(true);
}

void DeacivateFormViewController::submitBtnAction() { validateWithdrawal(); }

void DeacivateFormViewController::doneBtnAction() { scrollView->isScrollEnabled = true; }

void DeacivateFormViewController::clearBtnAction() {
  signatureView->clear();
  signNonEmpty = false;
  ++signatureChanges_;
}

void DeacivateFormViewController::undoBtnAction() {
  signatureView->undoLastStroke();
  // Undo of the last stroke leaves the pad as empty as Clear does.
  signNonEmpty = signatureView->hasSignature();
  ++signatureChanges_;
}

// The counter stands in for the drawing. "Moving" after three changes gives "Moving\n3"; Clear and
// one new stroke make it "Moving\n5", so the words differ though the reason is the same.
std::string DeacivateFormViewController::formWords() const {
  return reasonTextView->text().value_or("") + "\n" + std::to_string(signatureChanges_);
}

std::vector<UnsentThing> DeacivateFormViewController::unsentThings() const {
  // The field pointers are null until loadView has run, so this test must come before they are
  // read.
  if (withdrawn_ || !isViewLoaded()) return {};
  // A reason made only of spaces, tabs and newlines counts as none here.
  const bool reasoned = reasonTextView->text().value_or("").find_first_not_of(" \t\n") != std::string::npos;
  const bool signedPad = signatureView->hasSignature();
  if (!reasoned && !signedPad) return {};
  const std::string given = reasoned && signedPad ? "reason and signature" : reasoned ? "reason" : "signature";
  // A drawing alone reads "signature for withdrawing". The last value is true only when both parts
  // that Submit asks for are there.
  return {{given + " for withdrawing", std::nullopt, sent_.outcome(formWords()), reasoned && signedPad}};
}

void DeacivateFormViewController::validateWithdrawal() {
  isFromSideMenu = false;
  const auto reason = reasonTextView->text();
  if (!reason) return;
  // One problem is told at a time: with both parts absent the participant hears of the reason
  // first, and of the signature on the next Submit.
  if (reason->empty()) return showAlert("Please write a reason for your withdrawal", "", "OK");
  if (!signNonEmpty) return showAlert("Signature is mandatory for the submission", "", "OK");
  auto image = signatureView->signatureImage();
  if (!image) return;
  sendWithdrawal(jpegBase64(*image).value_or(""), *reason);
}

// A withdrawal whose reply never came is the same one, after a restart too. Before it goes again
// the form reads the study status: the withdrawal held (the session it ended says so), nothing goes
// and the participant is told it was received; not held, it goes as it stands; the read failing
// too, nothing goes and it is told it may have been saved.
void DeacivateFormViewController::sendWithdrawal(const std::string& signature, const std::string& reason) {
  // The key is asked for by the request's name alone, without the reason or signature, so a
  // reworded withdrawal is still checked against the earlier one.
  const auto key = ThingKeys::of({"WithdrawalAccount"});
  askBeforeSending<DeacivateFormViewController, WithdrawalStatus>(
      sharedAs<DeacivateFormViewController>(), key, readOfWithdrawal(),
      [signature, reason, key](DeacivateFormViewController& form) { form.postWithdrawal(signature, reason, key); },
      [](DeacivateFormViewController& form) { form.endAsWithdrawn(withdrawalReceivedText); },
      [](DeacivateFormViewController& form) { showInDoubtAlert(form); });
}

void DeacivateFormViewController::postWithdrawal(const std::string& signature, const std::string& reason,
                                                 const std::shared_ptr<SubmissionKey>& key) {
  // The words are noted before the request goes, as the participant may go on typing while it is
  // out; unsentThings later compares the form with what was sent.
  sent_.leaving(key, formWords());
  requestForScreen(
      sharedAs<DeacivateFormViewController>(), WebApiType::WithdrawalAccount(withdrawalBody(reason, signature)),
      &DataViewModel::decodeWithdrawalReply,
      [](DeacivateFormViewController& screen, const ConsentDataModel& reply) {
        screen.handleWithdrawalReply(std::nullopt, reply.data);
      },
      [key](DeacivateFormViewController& screen, const RequestFailure& failure) {
        // A stated failure is an answer in words, shown as an alert with the form kept. Anything
        // else leaves the outcome unknown and goes on to the read below.
        if (failure.stated) return screen.handleWithdrawalReply(failure.text, std::nullopt);
        // No reply: the withdrawal may be held, and the study status tells.
        tellSubmitInDoubt<DeacivateFormViewController, WithdrawalStatus>(
            screen.sharedAs<DeacivateFormViewController>(), key, readOfWithdrawal(),
            [](DeacivateFormViewController& form) { form.endAsWithdrawn(withdrawalReceivedText); });
      },
      {.offlineTitle = std::nullopt, .submission = key});
}

void DeacivateFormViewController::endAsWithdrawn(const std::optional<std::string>& told) {
  // Whoever uses the phone next did not give this participant's passcode or health-sync consent.
  forgetParticipantChoices();
  // Set before the session ends, so that unsentThings reports nothing left to send if it is asked
  // during the sign-out.
  withdrawn_ = true;
  endSessionAndShowSignIn(told, TellWhatStays::no);
}

void DeacivateFormViewController::handleWithdrawalReply(const std::optional<std::string>& errorText,
                                                        const std::optional<ConsentModel>& withdrawal) {
  // An error text wins over a record; with neither, the participant gets the general text for an
  // unexpected reply.
  if (errorText || !withdrawal) return showAlert(errorText.value_or(reply_texts::unexpectedReply), "", "OK");
  const ConsentModel& reply = *withdrawal;
  platform::Log::info(std::string("Withdrawal confirmed: ") + (reply.isSuccess ? "true" : "false"));
  if (!reply.isSuccess) return showAlert(reply.responseMessage, "", "OK");
  // Nothing extra is told after a direct confirmation; the received text is for a withdrawal found
  // by a read.
  endAsWithdrawn(std::nullopt);
}

}  // namespace app
