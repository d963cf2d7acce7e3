#include "src/account/my_account_view_controller.h"

#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/ui/controllers/alert_controller.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "platform/ui/storyboard.h"
#include "src/account/profile_form_rules.h"
#include "src/base/alerts.h"
#include "src/base/loading_indicator.h"
#include "src/base/navigation_flags.h"
#include "src/base/palette.h"
#include "src/base/participant_photo.h"
#include "src/base/photo_file_utilities.h"
#include "src/base/screen_font.h"
#include "src/base/screen_routing.h"
#include "src/base/session_store.h"
#include "src/base/styling.h"
#include "src/components/photo_source_sheet.h"
#include "src/components/screen_request.h"
#include "src/components/submit_in_doubt.h"
#include "src/network/data_view_model.h"

namespace app {

using platform::UIColor;
using Source = platform::UIImagePickerControllerSourceType;

namespace {

// The one button of the alert that tells how an edit went.
constexpr const char* outcomeButton = "OK";
// What an edit of the names or the photograph is, as the participant knows it.
constexpr const char* profileChanges = "profile changes";

}  // namespace

void MyAccountViewController::viewDidLoad() {
  platform::UIViewController::viewDidLoad();
  setUpProfileView();
  bindActions();
  accountReads = std::make_shared<StateReads>(nullptr);
  readProfile();
}

std::string MyAccountViewController::formWords() const {
  // Whether a new password was typed, never the password itself.
  const bool newPassword = !mNewPasswordTextField->text().value_or("").empty();
  return mFirstNameTextField->text().value_or("") + "\n" + mLastNameTextField->text().value_or("") + "\n" +
         (selectedImage ? "photograph" : "") + "\n" + (newPassword ? "password" : "");
}

std::vector<UnsentThing> MyAccountViewController::unsentThings() const {
  if (!isEditingProfile) return {};
  const AccountNames typed{mFirstNameTextField->text().value_or(""), mLastNameTextField->text().value_or("")};
  const bool password = !mNewPasswordTextField->text().value_or("").empty();
  const bool profile = typed != shownNames || selectedImage;
  if (!profile && !password) return {};
  const std::string what =
      !password ? profileChanges : profile ? std::string("new password and ") + profileChanges : "new password";
  UnsentThing thing{what, std::nullopt, submission.outcome(formWords()), profile};
  thing.shownInTheApp = !password;
  return {thing};
}

void MyAccountViewController::bindActions() {
  auto self = sharedAs<MyAccountViewController>();
  using Screen = MyAccountViewController;
  constexpr auto tap = platform::UIControlEventTouchUpInside;
  mNewPasswordTextField->addTarget(self, &Screen::passwordEditBegin, platform::UIControlEventEditingDidBegin);
  for (const auto& field : {mNewPasswordTextField, mReenterPasswordTextField}) {
    std::weak_ptr<Screen> weak = self;
    field->addTarget(
        this,
        [weak](platform::UIControl& sender) {
          auto screen = weak.lock();
          if (auto* typed = dynamic_cast<platform::UITextField*>(&sender); screen && typed) {
            screen->passwordTextField(*typed);
          }
        },
        platform::UIControlEventEditingDidEnd);
  }
  editBtn->addTarget(self, &Screen::editActions, tap);
  deactivateBtn->addTarget(self, &Screen::goToStudyWithdrawalBtnAction, tap);
  mPhotoButton->addTarget(self, &Screen::profileImageAction, tap);
  mSaveButton->addTarget(self, &Screen::saveProfileAction, tap);
  backBtn->addTarget(self, &Screen::backAction, tap);
  notificationBtn->addTarget(self, &Screen::notificationAction, tap);
  infoBtn->addTarget(self, &Screen::showInfoView, tap);
  mHideInfoViewButton->addTarget(self, &Screen::hideInfoView, tap);
}

void MyAccountViewController::setUpProfileView() {
  for (const auto& caption : {mFirstNameLabel, mLastName, mEmail, mOldPassword, mNewPassword, mReenterPassword}) {
    caption->setFont(screenFont("Roboto-Regular", 18));
    caption->setTextColor(UIColor::black());
  }
  for (const auto& field : {mFirstNameTextField, mLastNameTextField, mOldPasswordTextField, mNewPasswordTextField,
                            mReenterPasswordTextField}) {
    field->setFont(screenFont("Roboto-Regular", 16));
  }
  mEmailTextView->setFont(screenFont("Roboto-Regular", 16));
  mEmailTextView->textColor = appNavy();
  styleButton(*mSaveButton, 8, appCyan(), UIColor::white());
  mSaveButton->titleLabel()->setFont(screenFont("Roboto-Bold", 20));
  styleButton(*deactivateBtn, 3, appCyan(), UIColor::white());
  deactivateBtn->titleLabel()->setFont(screenFont("Roboto-Regular", 18));
  for (const auto& button : {editBtn, mPhotoButton, infoBtn}) {
    button->setTitleColor(appNavy(), platform::UIControlStateNormal);
  }

  const double width = imageShadowView->frame().size.width;
  addShadow(*imageShadowView, UIColor::darkGray(), 0, 0, 8, 0.6f);
  userImageView->layer()->cornerRadius = width / 2;
  userImageView->setClipsToBounds(true);
  userImageView->layer()->borderWidth = 1;
  userImageView->layer()->borderColor = UIColor::white();

  view()->setBackgroundColor(appOffWhite());
  mHideInfoViewButton->layer()->cornerRadius = 12.5;
  mHideInfoViewButton->setClipsToBounds(true);
  mHideInfoViewButton->setBackgroundColor(appNavy());
  passwordInfoLbl->setFont(screenFont("Roboto-Medium", 18));
  passwordInfoLbl->setTextColor(appNavy());
  setWhiteBorder(*popUpView, 3);
  addShadow(*mInfoView, UIColor::darkGray(), 0, 0, 8, 0.6f);

  // The account's names, never "userName" split: "Mary Ann Smith" names no first and last name.
  // Until they are known the fields stay empty, so a save cannot send a guess.
  showNames(storedAccountNames().value_or(AccountNames{}));
  mEmailTextView->setText(Stored::emailID.valueOr(""));
  showParticipantPhoto(userImageView);
  if (auto tabs = tabBarController()) tabs->tabBar().setHidden(true);
  disableEditing();
}

void MyAccountViewController::viewWillAppear(bool animated) {
  platform::UIViewController::viewWillAppear(animated);
  if (auto tabs = tabBarController()) tabs->tabBar().setHidden(true);
  // Back from under the lock: an edit still out, or in doubt, may have been stored meanwhile.
  if (editInDoubt) readProfile();
}

void MyAccountViewController::viewWillDisappear(bool animated) {
  platform::UIViewController::viewWillDisappear(animated);
  if (auto tabs = tabBarController()) tabs->tabBar().setHidden(false);
}

void MyAccountViewController::viewDidDisappear(bool animated) {
  platform::UIViewController::viewDidDisappear(animated);
  submission.disappeared(*this);
}

void MyAccountViewController::passwordEditBegin() {
  if (isPopUpOpen) return mInfoView->setHidden(true);
  mInfoView->setHidden(false);
  isPopUpOpen = true;
}

void MyAccountViewController::passwordTextField(platform::UITextField& sender) {
  if (isGoingBack) return;
  if (!isValidPassword(sender.text().value_or(""))) showAlert("", "Password is invalid", "OK");
}

void MyAccountViewController::setEditable(bool editable) {
  for (const auto& field : {mFirstNameTextField, mLastNameTextField, mOldPasswordTextField, mNewPasswordTextField,
                            mReenterPasswordTextField}) {
    field->setUserInteractionEnabled(editable);
  }
  mPhotoButton->setHidden(!editable);
  mSaveButton->setHidden(!editable);
}

void MyAccountViewController::editActions() {
  if (isEditingProfile) {
    disableEditing();
    isEditingProfile = false;
    return;
  }
  enableEditing();
  isEditingProfile = true;
  showAlert("", "Editing is enabled", "OK");
}

void MyAccountViewController::enableEditing() { setEditable(true); }

void MyAccountViewController::disableEditing() {
  setEditable(false);
  mEmailTextView->setUserInteractionEnabled(false);
}

void MyAccountViewController::goToStudyWithdrawalBtnAction() {
  isFromSideMenu = true;
  pushScene(*this, "MyAccount", "DeacivateFormViewController");
}

void MyAccountViewController::profileImageAction() {
  showLoader(view());
  std::weak_ptr<MyAccountViewController> weak = sharedAs<MyAccountViewController>();
  presentPhotoSourceSheet(*this, {.camera =
                                      [weak] {
                                        if (auto self = weak.lock()) self->openCamera();
                                      },
                                  .gallery =
                                      [weak] {
                                        if (auto self = weak.lock()) self->openGallery();
                                      },
                                  .cancel =
                                      [weak] {
                                        if (auto self = weak.lock()) hideLoader(self->view());
                                      }});
}

void MyAccountViewController::presentPicker(Source source) {
  auto picker = std::make_shared<platform::UIImagePickerController>();
  picker->setSourceType(source);
  picker->allowsEditing = true;
  picker->delegate = sharedAs<MyAccountViewController>();
  present(picker, true);
}

void MyAccountViewController::openCamera() {
  if (platform::UIImagePickerController::isSourceTypeAvailable(Source::camera)) {
    presentPicker(Source::camera);
  } else {
    showAlert("No Camera", "Sorry, this device has no camera", "Ok");
  }
  hideLoader(view());
}

void MyAccountViewController::openGallery() {
  presentPicker(Source::photoLibrary);
  hideLoader(view());
}

void MyAccountViewController::didFinishPickingMedia(platform::UIImagePickerController& picker,
                                                    const platform::UIImagePickerMediaInfo& info) {
  if (!info.editedImage) return;
  picker.dismiss(true);
  selectedImage = fixedOrientation(info.editedImage);
  userImageView->setImage(selectedImage);
}

void MyAccountViewController::imagePickerControllerDidCancel(platform::UIImagePickerController& picker) {
  picker.dismiss(true);
  selectedImage = nullptr;
  hideLoader(view());
}

void MyAccountViewController::saveProfileAction() {
  const auto firstName = mFirstNameTextField->text();
  const auto lastName = mLastNameTextField->text();
  const auto oldPassword = mOldPasswordTextField->text();
  const auto newPassword = mNewPasswordTextField->text();
  const auto repeated = mReenterPasswordTextField->text();
  if (!firstName || !lastName || !oldPassword || !newPassword || !repeated) return;
  if (auto problem = profileSaveProblem({*firstName, *lastName, *oldPassword, *newPassword, *repeated})) {
    return showAlert("", *problem, "OK");
  }
  const auto userId = Stored::userId.value();
  if (!userId) {
    // Only a broken session gets here: the screen needs a signed-in participant.
    return postAlert("Something went wrong", "OK");
  }
  std::optional<platform::Data> photo;
  if (selectedImage) photo = selectedImage->jpegData(1.0);
  editPatient({*userId, std::move(photo), *firstName, *lastName,
               oldPassword->empty() ? std::nullopt : std::optional<std::string>(*oldPassword), *newPassword});
}

// A Save while an edit is in doubt asks the back end first: the reads show what the account holds
// and whether the new password sent signs in. Held as sent, the edit is told stored and nothing
// goes; held while the form's words changed since, the changes go as an edit of the account as
// read, without the photograph already stored or the password change already in force; not held,
// the form goes as it stands; the reads failing too, nothing goes and the edit stays in doubt.
void MyAccountViewController::editPatient(const ProfileEdit& edit) {
  const FormGiving giving{formWords()};
  const auto thing = submission.inDoubt(giving);
  if (!thing) return sendEdit(edit);
  // This form's edit as it went; from an earlier form or before a restart, these very words as typed.
  const ProfileEditInDoubt first = editInDoubt && editInDoubt->key == thing->key
                                       ? *editInDoubt
                                       : ProfileEditInDoubt{edit, shownOf(edit), thing->key, 0};
  // The form's words tell only whether a new password or a photograph was chosen: another one is
  // other words too.
  const bool sameWords =
      thing->words == giving.words && edit.newPassword == first.edit.newPassword && edit.photo == first.edit.photo;
  askBeforeSending<MyAccountViewController, CheckedAccount>(
      sharedAs<MyAccountViewController>(), thing->key, readOfEdit(first),
      [edit, sameWords, key = thing->key](MyAccountViewController& screen) {
        // The account holds something else than the edit sent (another phone's edit, or none of
        // it): changed words are a new edit of the account as read, never a correction of the first.
        if (!sameWords) key->replacedAfterShownMissing();
        screen.sendEdit(edit);
      },
      [edit, first, sameWords](MyAccountViewController& screen) {
        screen.editInDoubt.reset();
        if (sameWords) return screen.editStored(first.edit);
        const ProfileEdit changes = correctionOf(first.edit, edit);
        // The new password typed is the one in force now: spent.
        if (!edit.newPassword.empty() && changes.newPassword.empty()) screen.clearPasswords();
        screen.sendEdit(changes);
      },
      [](MyAccountViewController& screen) { showInDoubtAlert(screen); });
}

void MyAccountViewController::sendEdit(const ProfileEdit& edit) {
  FormGiving giving{formWords()};
  nameAsHeld(giving, *this);
  const auto key = submission.send(std::move(giving)).key;
  editInDoubt = ProfileEditInDoubt{edit, shownOf(edit), key, ++saves_};
  // The decoder tells a failed transfer as an outcome too, so the outcome settles the key here.
  requestForScreen<MyAccountViewController, ProfileEditOutcome>(
      sharedAs<MyAccountViewController>(), profileEditStart(edit, key->key()), &decodeProfileEdit,
      [save = saves_](MyAccountViewController& screen, const ProfileEditOutcome& outcome) {
        screen.handleEditOutcome(save, outcome);
      },
      [save = saves_](MyAccountViewController& screen, const RequestFailure& failure) {
        // Refused before the edit was looked at: told in the back end's words, the form kept. Too
        // late to correct the edit before it, the key has ended and the account is read as it stands.
        if (screen.editInDoubt && screen.editInDoubt->save == save) screen.editInDoubt.reset();
        screen.handleEditPatientResponse({"Failed", failure.text});
        if (failure.code == refusedAsTooLate) screen.readProfile();
      },
      {.submission = key, .valueRecordsTheThing = false});
}

void MyAccountViewController::handleEditOutcome(int save, const ProfileEditOutcome& outcome) {
  // A read told it already, or a later Save took its place.
  if (!editInDoubt || editInDoubt->save != save) return;
  const ProfileEditInDoubt edit = *editInDoubt;
  if (outcome.replyLost) {
    edit.key->unanswered();
    return tellSubmitInDoubt<MyAccountViewController, CheckedAccount>(
        sharedAs<MyAccountViewController>(), edit.key, readOfEdit(edit),
        [](MyAccountViewController& screen) { screen.settleEditInDoubt(); });
  }
  editInDoubt.reset();
  // Refused in the back end's words: the edit is out no more, and its key may go out again.
  if (outcome.saved) {
    edit.key->succeeded();
    showStored(edit.edit);
  } else {
    edit.key->refused(std::nullopt);
  }
  handleEditPatientResponse(outcome);
}

ReadBackRequest<MyAccountViewController, CheckedAccount> MyAccountViewController::readOfEdit(
    const ProfileEditInDoubt& edit) {
  // A read of the account: an earlier one answering after it tells nothing the account is now.
  accountReads->leaving(true);
  auto read = profileEditRead(edit.edit);
  return {.read = std::move(read.start),
          .decode = std::move(read.decode),
          .shows = [shown = edit.shown](MyAccountViewController& screen, const CheckedAccount& reply) {
            screen.showAccount(reply.read.data);
            return HeldThere{.recordHeld = showsEditStored(shown, readProfileOf(reply))};
          }};
}

void MyAccountViewController::settleEditInDoubt() {
  if (!editInDoubt) return;
  const ProfileEditInDoubt settled = *editInDoubt;
  editInDoubt.reset();
  // The account read on appearance is a plain read that settles no key: this does.
  settled.key->succeeded();
  editStored(settled.edit);
}

// An edit of the names alone left in doubt by a closed My Account or before a restart carried the
// form's words as `account` now shows them: held, so told saved here. One that carried a
// photograph or a new password has other words; no read here shows those, and its Save checks.
void MyAccountViewController::settleKeptEdit(const SettingsModel& account) {
  if (!account.firstName || !account.lastName) return;
  // The form must be the account as read: names, a photograph or a password the participant chose
  // since are theirs, not what the account holds.
  const AccountNames typed{mFirstNameTextField->text().value_or(""), mLastNameTextField->text().value_or("")};
  const bool namesAlone = !selectedImage && mNewPasswordTextField->text().value_or("").empty();
  if (!namesAlone || typed != AccountNames{*account.firstName, *account.lastName}) return;
  const auto kept = submission.inDoubt(FormGiving{formWords()});
  if (!kept) return;
  kept->key->succeeded();
  showAlert(kept->named.value_or(UnsentThing(profileChanges, std::nullopt, SendOutcome::saved, true)).isSaved(), "",
            outcomeButton);
}

void MyAccountViewController::editStored(const ProfileEdit& sent) {
  // With the change in force the current password typed is no longer right.
  if (!sent.newPassword.empty()) clearPasswords();
  showStored(sent);
  handleEditPatientResponse(profileEditStored());
}

void MyAccountViewController::showStored(const ProfileEdit& sent) {
  shownNames = {sent.firstName, sent.lastName};
  // Only the very photograph sent: one chosen since is still the participant's to save.
  if (!sent.photo || !selectedImage || selectedImage->jpegData(1.0) != *sent.photo) return;
  selectedImage = nullptr;
  showParticipantPhoto(userImageView);
}

SentProfileEdit MyAccountViewController::shownOf(const ProfileEdit& edit) const {
  return {{edit.firstName, edit.lastName}, edit.photo.has_value(), shownNames, Stored::imageName.valueOr(""),
          !edit.newPassword.empty()};
}

// The account as the back end keeps it: the names and photograph the rest of the app shows, and
// the name fields the participant has not changed, while the form keeps what was typed for the
// next Save. Sent when the screen loads, and when it shows again while an edit is in doubt: a read
// that shows the edit stored tells it so. Never with the sign-in with a new password: each is a
// real sign-in, and a wrong password counts towards the account's lock, so a password change is
// checked only after its loss and before it goes again. A failed read leaves everything as it was.
void MyAccountViewController::readProfile() {
  auto read = profileEditRead(ProfileEdit{});
  requestForScreen<MyAccountViewController, CheckedAccount>(
      sharedAs<MyAccountViewController>(), std::move(read.start), std::move(read.decode),
      [](MyAccountViewController& screen, const CheckedAccount& reply) {
        screen.showAccount(reply.read.data);
        if (!screen.editInDoubt) return screen.settleKeptEdit(reply.read.data);
        if (showsEditStored(screen.editInDoubt->shown, readProfileOf(reply))) screen.settleEditInDoubt();
      },
      [](MyAccountViewController&, const RequestFailure&) {},
      {.offlineTitle = std::nullopt, .loaderLabel = std::nullopt, .stateReads = accountReads, .readsState = true});
}

void MyAccountViewController::showAccount(const SettingsModel& account) {
  storeProfile(account);
  // The photograph the server holds, unless the participant has chosen another to save.
  if (!selectedImage) showParticipantPhoto(userImageView);
  if (!account.firstName || !account.lastName) return;
  const AccountNames held{*account.firstName, *account.lastName};
  const AccountNames typed{mFirstNameTextField->text().value_or(""), mLastNameTextField->text().value_or("")};
  showNames(namesAfterReading(shownNames, typed, held));
  // What the screen offers now is the account's, whatever a field kept of the participant's.
  shownNames = held;
}

void MyAccountViewController::showNames(const AccountNames& names) {
  shownNames = names;
  mFirstNameTextField->setText(names.firstName);
  mLastNameTextField->setText(names.lastName);
}

void MyAccountViewController::clearPasswords() {
  // Ended first, while they hold what was typed: a field left editing would call its empty text
  // invalid once the participant moves on.
  view()->endEditing(true);
  for (const auto& field : {mOldPasswordTextField, mNewPasswordTextField, mReenterPasswordTextField}) {
    field->setText("");
  }
}

void MyAccountViewController::handleEditPatientResponse(const ProfileEditOutcome& outcome) {
  showAlert(outcome.title, outcome.message, outcomeButton);
}

void MyAccountViewController::backAction() {
  isGoingBack = true;
  if (auto navigation = navigationController()) navigation->popViewController(true);
}

void MyAccountViewController::notificationAction() {
  pushScene(*this, "Main", "NotificationsViewController", {}, {.overTabs = true});
}

void MyAccountViewController::showInfoView() { showAlert(passwordRuleText, "", "OK"); }

void MyAccountViewController::hideInfoView() { mInfoView->setHidden(true); }

}  // namespace app
