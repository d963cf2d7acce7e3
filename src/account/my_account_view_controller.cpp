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
#include "src/network/data_view_model.h"

namespace app {

using platform::UIColor;
using Source = platform::UIImagePickerControllerSourceType;

namespace {

// The one button of the alert that tells how an edit went.
constexpr const char* outcomeButton = "OK";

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
  if (typed == shownNames && !selectedImage && mNewPasswordTextField->text().value_or("").empty()) return {};
  return {{"profile changes", std::nullopt, submission.outcome(formWords()), true}};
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
  // Back from under the lock: an edit still out, or told lost, may have been stored meanwhile.
  if (editReadBack.inDoubt()) readProfile();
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

void MyAccountViewController::editPatient(const ProfileEdit& edit) {
  const auto key = submission.send(formWords()).key;
  editReadBack.leaving({{edit.firstName, edit.lastName}, edit.photo.has_value(), shownNames,
                        Stored::imageName.valueOr("")});
  sendEdit(edit, key, EditTry::first);
}

// A lost reply leaves a password change unknown: no read shows a password. The same call under the
// same key settles it, since the back end answers a repeat with the first's reply and changes
// nothing more, or carries the edit out now where the first never reached it. Only when that call
// is lost too is the change told in doubt, its key kept for the participant's next Save.
void MyAccountViewController::sendEdit(const ProfileEdit& edit, std::shared_ptr<SubmissionKey> key, EditTry attempt) {
  RequestOptions options;
  // Once sent, the edit is settled by a call that always comes back with an outcome.
  if (attempt == EditTry::settling) options.offlineTitle = std::nullopt;
  // The road marks the edit out as it leaves and settles a refusal; the decoder tells a failed
  // transfer as an outcome too, so what the outcome says is settled here.
  options.submission = key;
  options.valueRecordsTheThing = false;
  const bool settlesADoubt = key->isInDoubt();
  requestForScreen<MyAccountViewController, ProfileEditOutcome>(
      sharedAs<MyAccountViewController>(), profileEditStart(edit, key->key()), &decodeProfileEdit,
      [key, edit, attempt, settlesADoubt](MyAccountViewController& screen, const ProfileEditOutcome& outcome) {
        const bool passwordChange = !edit.newPassword.empty();
        // A failure comes here too, told as an outcome: only a stored edit ends the submission.
        if (outcome.saved) key->succeeded();
        if (outcome.replyLost) key->unanswered();
        // Refused in the back end's words: the edit is out no more, and its key may go out again.
        if (!outcome.saved && !outcome.replyLost) key->refused(std::nullopt);
        // The passwords typed are spent once a change given after a lost answer is settled: the
        // participant may well save again, and with them the current password would be wrong.
        if (outcome.saved && settlesADoubt && passwordChange) screen.clearPasswords();
        if (!screen.editReadBack.answered()) return;
        if (outcome.replyLost && attempt == EditTry::first && passwordChange) {
          screen.editReadBack.sentAgain();
          return screen.sendEdit(edit, key, EditTry::settling);
        }
        const ProfileEditOutcome told = outcome.replyLost && passwordChange ? passwordChangeInDoubt() : outcome;
        screen.handleEditPatientResponse(told);
        if (outcome.replyLost) {
          screen.editReadBack.toldLost(told.title, told.message, outcomeButton);
          screen.readProfile();
        } else if (attempt == EditTry::settling) {
          // The first's reply, kept since it came: the account as it stands now is read.
          screen.readProfile();
        }
      },
      [](MyAccountViewController& screen, const RequestFailure& failure) {
        // Refused before the edit was looked at: told in the back end's words, the form kept. Too
        // late to correct the edit before it, the key has ended and the account is read as it stands.
        screen.editReadBack.answered();
        screen.handleEditPatientResponse({"Failed", failure.text});
        if (failure.code == refusedAsTooLate) screen.readProfile();
      },
      options);
}

// After a lost reply the edit may have been stored: the names and photograph the rest of the app
// shows are read again, while the form keeps what the participant typed for the next Save, which
// goes under the same key. A read that shows the edit stored takes back the word that called it
// lost and tells it stored. A failed read leaves everything as it was.
void MyAccountViewController::readProfile() {
  requestForScreen(
      sharedAs<MyAccountViewController>(), WebApiType::GetAccountSettingData({}), &DataViewModel::decodeAccountSettings,
      [](MyAccountViewController& screen, const SettingsDataModel& reply) {
        storeProfile(reply.data);
        // The photograph the server holds, unless the participant has chosen another to save.
        if (!screen.selectedImage) showParticipantPhoto(screen.userImageView);
        if (screen.editReadBack.settledBy({{reply.data.firstName.value_or(""), reply.data.lastName.value_or("")},
                                           reply.data.imageName.value_or("")})) {
          screen.handleEditPatientResponse(profileEditStored());
        }
        if (!reply.data.firstName || !reply.data.lastName) return;
        const AccountNames account{*reply.data.firstName, *reply.data.lastName};
        const AccountNames typed{screen.mFirstNameTextField->text().value_or(""),
                                 screen.mLastNameTextField->text().value_or("")};
        screen.showNames(namesAfterReading(screen.shownNames, typed, account));
        // What the screen offers now is the account's, whatever a field kept of the participant's.
        screen.shownNames = account;
      },
      [](MyAccountViewController&, const RequestFailure&) {},
      {.offlineTitle = std::nullopt, .loaderLabel = std::nullopt, .stateReads = accountReads, .readsState = true});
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
