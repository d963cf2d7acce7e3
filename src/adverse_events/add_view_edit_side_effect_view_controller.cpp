/*
 * Runs a form that adds, edits or shows one adverse event, with `form.mode` deciding which. The
 * mode and event are set before the view loads, because setUpView reads them once to pick the
 * title, fill the fields and hide buttons. Typed words live in the text fields, while the two
 * yes/no answers live as flags in `form`. Submit joins both into a body and hands it to
 * `submission` together with the list of stored events. A reply ends in showSaveOutcome, and a
 * send whose end is unknown goes to readBackEvent, which consults that list.
 */
#include "src/adverse_events/add_view_edit_side_effect_view_controller.h"

#include <algorithm>
#include <charconv>

#include "platform/foundation/log.h"
#include "platform/foundation/time_zone.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "platform/ui/controls/date_picker.h"
#include "src/adverse_events/photo_text.h"
#include "src/base/alerts.h"
#include "src/base/loading_indicator.h"
#include "src/base/palette.h"
#include "src/base/reply_dates.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"
#include "src/components/screen_header.h"
#include "src/base/styling.h"
#include "src/base/camera_opening.h"
#include "src/components/photo_source_sheet.h"
#include "src/base/screen_routing.h"
#include "src/base/session_store.h"
#include "src/network/data_view_model.h"
#include "src/network/reply_texts.h"
#include "src/components/screen_request.h"
#include "src/components/form_lists.h"
#include "src/network/records/side_effects_model.h"

namespace app {

using platform::CGRect;
using platform::UIColor;

namespace {

// Without a participant and a study the list cannot be read, so no thing of the form may leave.
constexpr const char* eventNotSavedText = "Your adverse event was not saved. Please sign in again to save it.";

// One captioned field of the form, placed at `y`.
std::shared_ptr<platform::UITextField> addField(platform::UIView& root, const std::string& caption,
                                                const std::string& identifier, platform::CGFloat y) {
  // Caption and field together take 60 points, and loadView steps `y` by 64, so 4 points stay free
  // between rows. With y = 112 the caption runs from 112 to 134, the field from 136 to 172, and
  // the next caption starts at 176. A taller field needs a larger step there.
  auto label = makeLabel(CGRect{24, y, 342, 22}, caption, identifier + "Caption");
  label->setFont(screenFont("Roboto-Medium", 15));
  label->setTextColor(appNavy());
  auto field = makeEntryField(CGRect{24, y + 24, 342, 36}, identifier);
  field->setBackgroundColor(UIColor::white());
  field->borderStyle = platform::UITextBorderStyle::roundedRect;
  root.addSubview(label);
  root.addSubview(field);
  return field;
}

}  // namespace

void AddViewEditSideEffectViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  root->setBackgroundColor(appOffWhite());
  setView(root);
  ScreenHeader header = makeScreenHeader("", "viewTitle", HeaderBell::none);
  root->addSubview(header.view);
  viewTitle = header.title;
  viewTitle->setFrame(CGRect{84, 44, 290, 52});
  backBtn = header.backButton;
  typeOfReaction = addField(*root, "Type of Reaction", "typeOfReaction", 112);
  descriptionOfAdverseEvent = addField(*root, "Description", "descriptionOfAdverseEvent", 176);
  dateOfOnset = addField(*root, "Date of Onset", "dateOfOnset", 240);
  dateOfResolution = addField(*root, "Date of Resolution", "dateOfResolution", 304);
  treatedByProvider = addField(*root, "Treated by Provider", "treatedByProvider", 368);
  treatedForEvent = addField(*root, "Were you treated for the event", "treatedForEvent", 432);
  treatedWith = addField(*root, "Treated with", "treatedWith", 496);
  // These four untitled buttons take the frames of their fields and are added after them, so they
  // lie on top and receive the tap. The text of those fields therefore comes from a sheet or a
  // date picker and not from the keyboard. Moving a field later means moving its button too.
  btnDateOfOnset = makeButton(dateOfOnset->frame(), "", "btnDateOfOnset");
  btnDateOfResolution = makeButton(dateOfResolution->frame(), "", "btnDateOfResolution");
  btnTreatedByProvider = makeButton(treatedByProvider->frame(), "", "btnTreatedByProvider");
  btnTreatedFor = makeButton(treatedForEvent->frame(), "", "btnTreatedFor");
  btnUploadAttachment = makeButton(CGRect{24, 568, 160, 36}, "Upload Attachment", "btnUploadAttachment");
  imageView = std::make_shared<platform::UIImageView>(CGRect{24, 568, 120, 120});
  imageView->setContentMode(platform::UIViewContentMode::scaleAspectFit);
  // Submit and Edit share one frame. Just one of them may show: setUpViewingMode hides Submit, and
  // setUpView hides Edit in the other two modes.
  submitButton = makeButton(CGRect{24, 740, 342, 52}, "Submit", "submitButton");
  editButton = makeButton(CGRect{24, 740, 342, 52}, "Edit", "editButton");
  for (const std::shared_ptr<platform::UIView>& child : std::initializer_list<std::shared_ptr<platform::UIView>>{
           btnDateOfOnset, btnDateOfResolution, btnTreatedByProvider, btnTreatedFor, btnUploadAttachment, imageView,
           submitButton, editButton}) {
    root->addSubview(child);
  }
  auto self = sharedAs<AddViewEditSideEffectViewController>();
  const auto tap = platform::UIControlEventTouchUpInside;
  using Screen = AddViewEditSideEffectViewController;
  backBtn->addTarget(self, &Screen::backAction, tap);
  btnTreatedByProvider->addTarget(self, &Screen::treatedByProviderAction, tap);
  btnTreatedFor->addTarget(self, &Screen::treatedForEventAction, tap);
  btnDateOfOnset->addTarget(self, &Screen::dateOfOnsetAction, tap);
  btnDateOfResolution->addTarget(self, &Screen::dateofResolutionAction, tap);
  btnUploadAttachment->addTarget(self, &Screen::uploadAttachmentAction, tap);
  submitButton->addTarget(self, &Screen::submitAction, tap);
  editButton->addTarget(self, &Screen::editAction, tap);
}

void AddViewEditSideEffectViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setUpView();
  // Taken after setUpView has filled the fields. Taken earlier, an edit nobody touched would
  // already differ from its opening words and be reported as unsent.
  openedWords = formWords();
}

// Writes each parameter of the body as a line, so an `id` of 12 becomes "id=12". Building on the
// same body that Submit sends means a change counts as unsent exactly when it would alter what is
// sent.
std::string AddViewEditSideEffectViewController::formWords() const {
  std::string words;
  for (const auto& [name, value] : form.body(enteredEntries())) words += name + "=" + value + "\n";
  return words;
}

std::vector<UnsentThing> AddViewEditSideEffectViewController::unsentThings() const {
  // The fields are null until loadView has run, so formWords may not be called before then. A form
  // whose words were changed and then put back compares equal and reports nothing.
  if (form.isViewing() || !isViewLoaded()) return {};
  const std::string words = formWords();
  if (words == openedWords) return {};
  return {{"adverse event", typeOfReaction->text(), submission.outcome(words)}};
}

void AddViewEditSideEffectViewController::viewDidDisappear(bool animated) {
  BaseViewController::viewDidDisappear(animated);
  submission.disappeared(*this);
}

void AddViewEditSideEffectViewController::setViewingMode(const SideEffectData& entry) {
  form.mode = SideEffectFormMode::viewing;
  form.sideEffectData = entry;
}

void AddViewEditSideEffectViewController::setEditingMode(const SideEffectData& entry) {
  form.mode = SideEffectFormMode::editing;
  form.sideEffectData = entry;
}

// Leaves this read-only screen in place and pushes a second instance of the same class in editing
// mode, working on its own copy of the event.
void AddViewEditSideEffectViewController::editAction() {
  if (!form.isViewing() || !form.sideEffectData) return;
  const SideEffectData entry = *form.sideEffectData;
  std::weak_ptr<AddViewEditSideEffectViewController> weak = sharedAs<AddViewEditSideEffectViewController>();
  pushScene<AddViewEditSideEffectViewController>(
      *this, "SideEffect", "AddViewEditSideEffectViewController",
      [&entry, weak](AddViewEditSideEffectViewController& editing) {
        // `entry` is captured by reference and lives only as long as editAction runs. The didSave
        // callback outlasts that call, so it must hold nothing but the weak pointer, which also
        // keeps the pushed form from owning this screen.
        editing.setEditingMode(entry);
        // Back on this screen after the save, the event reads as it was saved.
        editing.didSave = [weak](const SideEffectData& saved) {
          if (auto self = weak.lock()) self->showEvent(saved);
        };
      });
}

void AddViewEditSideEffectViewController::showEvent(const SideEffectData& entry) {
  // The mode stays as it was, so a later tap on Edit starts from the event as last saved and not
  // from the one this screen was opened with.
  form.sideEffectData = entry;
  fillFields();
}

void AddViewEditSideEffectViewController::fillFields() {
  const SideEffectFormEntries entries = form.openEvent();
  typeOfReaction->setText(entries.typeOfReaction);
  descriptionOfAdverseEvent->setText(entries.description);
  dateOfOnset->setText(entries.dateOfOnset);
  dateOfResolution->setText(entries.dateOfResolution);
  // The two answers are not among the entries. They are read from the flags in `form`, once
  // openEvent has run, and answerText turns each flag into the word shown.
  treatedByProvider->setText(SideEffectForm::answerText(form.isTreatedByProvider));
  treatedForEvent->setText(SideEffectForm::answerText(form.isTreatedForEvent));
  treatedWith->setText(entries.treatedWith);
}

void AddViewEditSideEffectViewController::setUpView() {
  switch (form.mode) {
    case SideEffectFormMode::adding:
      viewTitle->setText("New Adverse Event Details");
      break;
    case SideEffectFormMode::editing:
      viewTitle->setText("Edit Adverse Event Details");
      fillFields();
      break;
    case SideEffectFormMode::viewing:
      setUpViewingMode();
      break;
  }
  btnUploadAttachment->setHidden(true);
  editButton->setHidden(!form.isViewing());
  // An empty title keeps the button from drawing over the text of the field beneath it.
  for (const auto& button : {btnTreatedFor, btnTreatedByProvider, btnDateOfOnset, btnDateOfResolution}) {
    button->setTitle("", platform::UIControlStateNormal);
  }
  for (const auto& field : {typeOfReaction, descriptionOfAdverseEvent, dateOfOnset, dateOfResolution, treatedWith,
                            treatedForEvent, treatedByProvider}) {
    field->setFont(screenFont("Roboto-Regular", 14));
  }
  viewTitle->setFont(screenFont("Roboto-Medium", 18));
  viewTitle->setTextColor(UIColor::white());
  // The screen may be shown outside a tab bar controller, in which case there is no bar to hide.
  if (auto tabs = tabBarController()) tabs->tabBar().setHidden(true);
  for (const auto& button : {submitButton, editButton}) {
    styleButton(*button, 26, appCyan(), UIColor::white());
    button->titleLabel()->setFont(screenFont("Roboto-Bold", 20));
  }
}

void AddViewEditSideEffectViewController::setUpViewingMode() {
  viewTitle->setText("View Ongoing Adverse Event Details");
  for (const auto& field : {typeOfReaction, descriptionOfAdverseEvent, dateOfOnset, dateOfResolution, treatedWith,
                            treatedForEvent, treatedByProvider}) {
    // This stops typing only. The buttons lying over four of the fields still take taps, which is
    // why showOptionSheet and showDatePicker test for viewing mode themselves.
    field->setUserInteractionEnabled(false);
  }
  submitButton->setHidden(true);
  fillFields();
}

void AddViewEditSideEffectViewController::treatedByProviderAction() {
  showOptionSheet("Treated by Provider", treatedByProvider, &SideEffectForm::isTreatedByProvider);
}

void AddViewEditSideEffectViewController::treatedForEventAction() {
  showOptionSheet("Were you treated for the event", treatedForEvent, &SideEffectForm::isTreatedForEvent);
}

// One sheet serves both yes/no questions, with `answer` naming the member of `form` to set.
// Choosing Yes writes "Yes" in the field and "true" in the form. The two are written together so
// that the word shown and the flag kept cannot drift apart.
void AddViewEditSideEffectViewController::showOptionSheet(const std::string& title,
                                                          const std::shared_ptr<platform::UITextField>& field,
                                                          std::string SideEffectForm::*answer) {
  if (form.isViewing()) return;
  std::weak_ptr<AddViewEditSideEffectViewController> weak = sharedAs<AddViewEditSideEffectViewController>();
  std::weak_ptr<platform::UITextField> weakField = field;
  std::vector<AlertChoice> choices;
  for (const auto& [shown, flag] : {std::pair{"Yes", "true"}, std::pair{"No", "false"}}) {
    // `shown` and `flag` point to string literals, which outlive the sheet, so copying the
    // pointers is enough. The screen and the field are held weakly, and if either is gone the
    // choice changes nothing.
    choices.push_back({shown, [weak, weakField, answer, shown, flag] {
                         auto self = weak.lock();
                         auto target = weakField.lock();
                         if (!self || !target) return;
                         target->setText(std::string(shown));
                         self->form.*answer = flag;
                       }});
  }
  // Cancel carries an empty handler, so the earlier answer stays, both on screen and in the form.
  choices.push_back({"Cancel", {}, AlertChoice::Role::cancel});
  presentChoices(*this, ChoiceStyle::actionSheet, title, "Please Select an Option", choices);
}

void AddViewEditSideEffectViewController::dateOfOnsetAction() { showDatePicker(dateOfOnset); }

void AddViewEditSideEffectViewController::dateofResolutionAction() { showDatePicker(dateOfResolution); }

void AddViewEditSideEffectViewController::showDatePicker(const std::shared_ptr<platform::UITextField>& field) {
  if (form.isViewing()) return;
  auto picker = std::make_shared<platform::UIDatePicker>(CGRect{0, 15, 270, 200});
  picker->datePickerMode = platform::UIDatePicker::Mode::date;
  picker->timeZone = platform::TimeZone::current();
  picker->preferredDatePickerStyle = platform::UIDatePicker::Style::wheels;
  picker->setAccessibilityIdentifier("datePicker");
  // The wheels start at the present day whatever the field already holds, so OK without turning
  // them replaces an earlier date with today's.
  picker->setDate(platform::Date::now());
  std::weak_ptr<platform::UIDatePicker> weakPicker = picker;
  std::weak_ptr<platform::UITextField> weakField = field;
  // The title is eight line breaks: they give the alert the height for the picker, which is laid
  // from y = 15 to y = 215. Changing the picker's frame means changing their number as well.
  presentChoices(*this, ChoiceStyle::alert, std::string(8, '\n'), std::nullopt,
                 {{"Ok",
                   [weakPicker, weakField] {
                     auto shown = weakPicker.lock();
                     auto target = weakField.lock();
                     // The day as the phone's zone splits it, in the digits the back end reads.
                     if (shown && target) target->setText(writeReplyDate(shown->date(), "yyyy-MM-dd"));
                   }},
                  {"Cancel", {}, AlertChoice::Role::cancel}},
                 picker);
}

// Offers camera or gallery and returns at once. The picture comes back later through the delegate
// methods, didFinishPickingImage from the camera and didFinishPickingMedia from the library, and
// both end in storePhoto.
void AddViewEditSideEffectViewController::uploadAttachmentAction() {
  std::weak_ptr<AddViewEditSideEffectViewController> weak = sharedAs<AddViewEditSideEffectViewController>();
  presentPhotoSourceSheet(
      *this, {.camera =
                  [weak] {
                    if (auto self = weak.lock())
                      presentCustomCamera(*self, std::static_pointer_cast<CustomCameraDelegate>(self));
                  },
              .gallery =
                  [weak] {
                    auto self = weak.lock();
                    if (self)
                      presentPhotoLibrary(*self, std::static_pointer_cast<platform::UIImagePickerControllerDelegate>(self));
                  },
              .cancel = {}});
}

// Sets the picture shown and the text kept in `form` in one place, so both stand for the same
// photograph. A second photograph replaces the first.
void AddViewEditSideEffectViewController::storePhoto(const std::shared_ptr<platform::UIImage>& image) {
  imageView->setImage(image);
  form.selectedImage = photoText(image);
}

UnsentThing AddViewEditSideEffectViewController::cameraPhotograph() const {
  return UnsentThing("photograph for the adverse event", typeOfReaction->text());
}

void AddViewEditSideEffectViewController::didFinishPickingImage(const std::shared_ptr<platform::UIImage>& image) {
  storePhoto(image);
}

void AddViewEditSideEffectViewController::didCancelPickingImage() {}

void AddViewEditSideEffectViewController::didFinishPickingMedia(platform::UIImagePickerController& picker,
                                                                const platform::UIImagePickerMediaInfo& info) {
  if (!info.originalImage) return;
  storePhoto(info.originalImage);
  picker.dismiss(true);
}

void AddViewEditSideEffectViewController::imagePickerControllerDidCancel(platform::UIImagePickerController& picker) {
  picker.dismiss(true);
}

void AddViewEditSideEffectViewController::submitAction() {
  if (form.isViewing()) return;
  submitSideEffect();
}

SideEffectFormEntries AddViewEditSideEffectViewController::enteredEntries() const {
  // A field without text gives an empty string, so a missing text and an empty one are sent alike.
  const auto text = [](const std::shared_ptr<platform::UITextField>& field) { return field->text().value_or(""); };
  // Values are matched to the members of SideEffectFormEntries by position, so this order must
  // follow their declaration. The yes/no answers are left out because `form` holds them.
  return {text(typeOfReaction), text(descriptionOfAdverseEvent), text(dateOfOnset), text(dateOfResolution),
          text(treatedWith)};
}

// A new event is a new entry of the list; an edit is told by the event it changes.
FormGiving AddViewEditSideEffectViewController::giving(const TextParameters& body) const {
  // Turns the body into the event as the list would give it back, so that an entry read from the
  // list can be compared with what was sent.
  const std::string listedAs = adverseEventListedAs(SideEffectForm::listedAsSent(body));
  if (form.mode != SideEffectFormMode::editing) return {formWords(), {}, listedAs};
  const auto id = body.find("id");
  // Without an id there is no event to tie the edit to, so only the form's words are given.
  if (id == body.end()) return {formWords()};
  return {formWords(), {}, editListedAs(id->second, listedAs)};
}

// Held against the form as it is now rather than the edit in doubt as it went: an edit changed
// after a first one the list holds is simply sent, never told saved as first given. It overwrites
// the first, which is what an edit is for.
ThingShown<SideEffectsModel> AddViewEditSideEffectViewController::editShown(const SideEffectFormEntries& entries) const {
  // A new event has no earlier record to compare with, so no check is given for it.
  if (form.mode != SideEffectFormMode::editing) return nullptr;
  // Copies the form and its entries, because the list arrives later and the fields may have
  // changed by then. A list without data counts as empty, which makes `recordHeld` false.
  return [sent = form, entries](const SideEffectsModel& list, const FormSubmission::InDoubt&) {
    const auto events = list.data.value_or(std::vector<SideEffectData>{});
    const auto held = [&](const SideEffectData& event) { return sent.isHeldIn(event, entries); };
    return HeldThere{.recordHeld = std::any_of(events.begin(), events.end(), held)};
  };
}

// Gives nullopt both when no user id is stored and when adverseEventsList itself gives none, so
// callers test one value. submitSideEffect then sends nothing, and readBackEvent tells that the
// outcome is in doubt.
std::optional<FormList<SideEffectsModel>> AddViewEditSideEffectViewController::eventsList() {
  const auto userId = storedUserId();
  return userId ? adverseEventsList(*userId) : std::nullopt;
}

void AddViewEditSideEffectViewController::submitSideEffect() {
  // The fields are read once, and these same entries go into the body, the check against the list
  // and the saved message. Typing while the request runs cannot change what is later told as
  // saved.
  const SideEffectFormEntries entries = enteredEntries();
  const TextParameters body = form.body(entries);
  auto list = eventsList();
  if (!list) return showAlert(eventNotSavedText, "", "OK");
  submitFormThing<AddViewEditSideEffectViewController, SideEffectsModel>(
      sharedAs<AddViewEditSideEffectViewController>(), &AddViewEditSideEffectViewController::submission, giving(body),
      std::move(*list), sending(body, entries),
      [entries](AddViewEditSideEffectViewController& screen) { screen.showSaved(entries); },
      editShown(entries),
      // The list holds the event as first given: the changed words go as its edit.
      [body](AddViewEditSideEffectViewController& screen, const std::string& foundId) {
        std::int64_t id = 0;
        // The whole text must be a number that fits. "12" gives 12, while "12a" stops at the "a",
        // an empty text fails to parse and an oversized one is out of range. In those cases no
        // edit is sent, and the alert says the event is saved as first given.
        const auto [end, error] = std::from_chars(foundId.data(), foundId.data() + foundId.size(), id);
        if (error != std::errc() || end != foundId.data() + foundId.size()) return showSavedAsFirstGivenAlert(screen);
        SideEffectData found = SideEffectForm::listedAsSent(body);
        found.adverseEventId = id;
        // The form has to become an edit of the found event before the lines below run, since both
        // form.body and giving depend on the mode and the event. Otherwise the changed words would
        // go out as a second new event.
        screen.form.sideEffectData = std::move(found);
        screen.form.mode = SideEffectFormMode::editing;
        // Read afresh, because the fields may hold other words than the `body` captured when
        // Submit was tapped.
        const SideEffectFormEntries corrected = screen.enteredEntries();
        const TextParameters edit = screen.form.body(corrected);
        // The edit is a send of its own, so it takes its key from a new call to `submission` and
        // goes straight to sendEvent.
        screen.sendEvent(edit, corrected, screen.submission.send(screen.giving(edit)).key);
      });
}

void AddViewEditSideEffectViewController::sendEvent(const TextParameters& body, const SideEffectFormEntries& entries,
                                                    const std::shared_ptr<SubmissionKey>& key) {
  requestForScreen(
      sharedAs<AddViewEditSideEffectViewController>(), WebApiType::SaveSideEffect(body),
      &DataViewModel::decodeSideEffectReply,
      [entries](AddViewEditSideEffectViewController& screen, ForgotPassModel reply) {
        screen.showSaveOutcome(reply, entries);
      },
      [body, entries](AddViewEditSideEffectViewController& screen, const RequestFailure& failure) {
        // Without a stated answer the save may or may not have been stored, so the list is read
        // before anything is told. A stated failure is final, and its text is shown as it is.
        if (!failure.stated) return screen.readBackEvent(body, entries);
        showAlert(failure.text, "", "OK");
      },
      {.offlineTitle = std::nullopt, .submission = key});
}

void AddViewEditSideEffectViewController::readBackEvent(const TextParameters& body,
                                                        const SideEffectFormEntries& entries) {
  auto list = eventsList();
  // With no list to read there is no way to settle the question, so the participant is told just
  // that.
  if (!list) return showInDoubtAlert(*this);
  tellFormThingInDoubt<AddViewEditSideEffectViewController, SideEffectsModel>(
      sharedAs<AddViewEditSideEffectViewController>(), &AddViewEditSideEffectViewController::submission, giving(body),
      *list, [entries](AddViewEditSideEffectViewController& screen) { screen.showSaved(entries); },
      editShown(entries), sending(body, entries));
}

std::function<void(AddViewEditSideEffectViewController&, FormSubmission::Outgoing)>
AddViewEditSideEffectViewController::sending(const TextParameters& body, const SideEffectFormEntries& entries) {
  // Holds copies of the body and entries but no screen, which is passed in at the call, so keeping
  // this function does not keep the form alive.
  return [body, entries](AddViewEditSideEffectViewController& screen, const FormSubmission::Outgoing& out) {
    screen.sendEvent(body, entries, out.key);
  };
}

// Every outcome is told: a refused save shows the back end's words, and the form stays to be sent
// again.
void AddViewEditSideEffectViewController::showSaveOutcome(const ForgotPassModel& reply,
                                                          const SideEffectFormEntries& entries) {
  if (!reply.data.isSuccess) return showAlert(reply.data.responseMessage, "", "OK");
  showSaved(entries);
}

void AddViewEditSideEffectViewController::showSaved(const SideEffectFormEntries& entries) {
  // Runs before the alert, so the screen beneath already shows the saved event when OK closes this
  // one. The callback is set by editAction and may be empty, hence the test. The event is built
  // from the entries that were sent, not from the fields as they now stand.
  if (didSave) didSave(form.savedEvent(entries));
  std::weak_ptr<AddViewEditSideEffectViewController> weak = sharedAs<AddViewEditSideEffectViewController>();
  showAlertWithAction("Success", form.savedMessage(), "OK", [weak] {
    if (auto self = weak.lock()) self->backAction();
  });
}

void AddViewEditSideEffectViewController::backAction() {
  if (auto navigation = navigationController()) navigation->popViewController(true);
}

void AddViewEditSideEffectViewController::notificationAction() {}

}  // namespace app
