/*
 * Runs the text note screen, either for writing a new note or for showing an existing one
 * read-only. A submit checks the fields and the signed-in participant, then hands the words to
 * `submission`, which supplies the stamp and key that `saveNote` sends. A reply or a stated
 * failure ends in `handleSaveReply`; when no answer came, `readBackNote` looks for the note in the
 * diary's list first. That lookup can end as a success or send the note again through the same
 * `sending` function.
 */
#include "src/diaries/my_notes_view_controller.h"

#include "platform/foundation/log.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "src/base/alerts.h"
#include "src/base/loading_indicator.h"
#include "src/base/session_store.h"
#include "src/diaries/text_note_form.h"
#include "src/base/selected_date.h"
#include "src/network/data_view_model.h"
#include "src/network/records/forgot_pass_model.h"
#include "src/components/screen_request.h"
#include "src/components/form_lists.h"

namespace app {
namespace {

// What the note is told when the diary's notes, read after a Submit whose reply never came, hold it.
constexpr const char* noteReadBackSaved = "Your note is saved in your diary.";

}  // namespace

using platform::CGRect;
using platform::UIColor;

void MyNotesViewController::loadView() {
  TextNoteScreen::loadView();
  // Created before `setUpView` fills and styles it; it shows the description when a note is
  // viewed.
  notesTextView = std::make_shared<platform::UITextView>(CGRect{24, 360, 342, 300});
  notesTextView->setAccessibilityIdentifier("notesTextView");
  notesTextView->isEditable = false;
  notesTextView->setBackgroundColor(UIColor::white());
  view()->addSubview(notesTextView);
}

void MyNotesViewController::viewDidLoad() {
  TextNoteScreen::viewDidLoad();
  submitBtn->addTarget(sharedAs<MyNotesViewController>(), &MyNotesViewController::submitBtnAction,
                       platform::UIControlEventTouchUpInside);
}

// The line break keeps the fields apart: "ab" with "c" differs from "a" with "bc". `unsentThings`
// and `giving` both use this form, so `submission` compares like with like.
std::string MyNotesViewController::formWords() const {
  return titleTextField->text().value_or("") + "\n" + descTextField->text().value_or("");
}

std::vector<UnsentThing> MyNotesViewController::unsentThings() const {
  // A note being viewed is already in the diary, so its filled fields must not count as unsent.
  if (isViewing || !holdsTypedNote()) return {};
  return {{"note", titleTextField->text(), submission.outcome(formWords())}};
}

void MyNotesViewController::viewDidDisappear(bool animated) {
  TextNoteScreen::viewDidDisappear(animated);
  submission.disappeared(*this);
}

platform::Date MyNotesViewController::highlightedDate() const { return selectedDate(); }

void MyNotesViewController::setUpView() {
  TextNoteScreen::setUpView();
  notesTextView->setFont(screenFont("Roboto-Regular", 17));
  notesTextView->textColor = appNavy();
  // Writing mode leaves early; everything below locks the fields and swaps the description box for
  // the read-only text view.
  if (!isViewing) {
    addDescView->setHidden(false);
    notesTextView->setHidden(true);
    return;
  }
  titleTextField->setUserInteractionEnabled(false);
  descTextField->setEnabled(false);
  submitBtn->setHidden(true);
  addDescView->setHidden(true);
  notesTextView->setHidden(false);
  titleLabel->setText("Title");
  descLabel->setText("Description");
  // Without a note the fields keep what they held; a note without text shows an empty description.
  if (notesDataForViewing) {
    titleTextField->setText(notesDataForViewing->title);
    notesTextView->setText(notesDataForViewing->text.value_or(""));
  }
}

void MyNotesViewController::submitBtnAction() { submitNote(); }

void MyNotesViewController::submitNote() {
  const auto& title = titleTextField->text();
  const auto& description = descTextField->text();
  // The fields are checked before the sign-in, and either problem stops here with the typed words
  // left in place.
  if (auto problem = TextNoteForm::problem(title, description)) return showAlert(*problem, "", "OK");
  const auto userId = storedUserId();
  if (!userId) return showAlert("Failed", "Please sign in again to save notes.", "OK");
  // The last function covers a note found already in the list: it is reported as saved without
  // another send.
  submitFormThing<MyNotesViewController, MyNotesDataModel>(
      sharedAs<MyNotesViewController>(), &MyNotesViewController::submission, giving(), notesList(*userId),
      sending(*userId), [](MyNotesViewController& screen) { screen.handleSaveReply(true, noteReadBackSaved); });
}

std::function<void(MyNotesViewController&, FormSubmission::Outgoing)> MyNotesViewController::sending(
    std::int64_t userId) const {
  // Title, description and ids are copied now, so later typing cannot alter what this function
  // sends. The stamp and key come from `out` at the time of sending.
  return [title = titleTextField->text().value_or(""), description = descTextField->text().value_or(""), userId,
          studyId = storedStudyId()](MyNotesViewController& screen, const FormSubmission::Outgoing& out) {
    // The same words while in doubt go out as first sent, their date too.
    screen.saveNote(TextNoteForm::body(title, description, userId, studyId, out.stamp), out.key);
  };
}

// Built anew from the fields at submit and again at read-back: the words, today's date in the form
// sent, and the note as the list would show it.
FormGiving MyNotesViewController::giving() const {
  const std::string title = titleTextField->text().value_or("");
  const std::string description = descTextField->text().value_or("");
  return {formWords(), TextNoteForm::dateSent(platform::Date::now()), TextNoteForm::listedAs(title, description)};
}

void MyNotesViewController::saveNote(const TextParameters& body, const std::shared_ptr<SubmissionKey>& key) {
  requestForScreen(
      sharedAs<MyNotesViewController>(), WebApiType::SaveTextNote(body), &DataViewModel::decodeTextNoteReply,
      [](MyNotesViewController& screen, ForgotPassModel reply) {
        screen.handleSaveReply(reply.data.isSuccess, reply.data.responseMessage);
      },
      [](MyNotesViewController& screen, const RequestFailure& failure) {
        // No stated answer leaves open whether the note was stored, so the list is read before
        // anything is called a failure.
        if (!failure.stated) return screen.readBackNote();
        screen.handleSaveReply(std::nullopt, failure.text);
      },
      {.offlineTitle = std::nullopt, .submission = key});
}

void MyNotesViewController::readBackNote() {
  const auto userId = storedUserId();
  // Without a participant there is no list to read, so the note can only be reported as in doubt.
  if (!userId) return showInDoubtAlert(*this);
  tellFormThingInDoubt<MyNotesViewController, MyNotesDataModel>(
      sharedAs<MyNotesViewController>(), &MyNotesViewController::submission, giving(), notesList(*userId),
      [](MyNotesViewController& screen) { screen.handleSaveReply(true, noteReadBackSaved); }, nullptr,
      sending(*userId));
}

void MyNotesViewController::handleSaveReply(std::optional<bool> success, const std::string& message) {
  // An empty `success` is treated like false: the alert shows the failure's text and the screen
  // stays open with the words.
  if (success.value_or(false)) {
    platform::Log::info("Text note saved");
    // Held weakly so the open alert does not keep the screen alive; if it has gone by the time OK
    // is tapped, nothing is popped.
    std::weak_ptr<MyNotesViewController> weak = sharedAs<MyNotesViewController>();
    showAlertWithAction("Success", message, "OK", [weak] {
      auto self = weak.lock();
      if (!self) return;
      if (auto navigation = self->navigationController()) navigation->popViewController(true);
    });
    return;
  }
  platform::Log::info("Text note not saved");
  showAlert("Failed", message, "OK");
}

}  // namespace app
