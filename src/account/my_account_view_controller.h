#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/data.h"
#include "platform/graphics/image.h"
#include "platform/media/image_picker_controller.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/text/text_field.h"
#include "platform/ui/text/text_view.h"
#include "platform/ui/view_controller.h"
#include "src/account/profile_edit_upload.h"
#include "src/account/profile_read_back.h"
#include "src/base/account_names.h"
#include "src/components/form_submission.h"

namespace app {

class StateReads;

// The participant's profile: names, e-mail address and photo, read-only until Edit; Save sends
// the changes with the password change and the photo. Also the way to the withdrawal form.
class MyAccountViewController : public platform::UIViewController,
                                public platform::UIImagePickerControllerDelegate,
                                public HoldsParticipantWords {
 public:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidDisappear(bool animated) override;

  void passwordEditBegin();
  void setUpProfileView();
  void passwordTextField(platform::UITextField& sender);
  void editActions();
  void enableEditing();
  void disableEditing();
  void goToStudyWithdrawalBtnAction();
  void profileImageAction();
  void saveProfileAction();
  void backAction();
  void notificationAction();
  void showInfoView();
  void hideInfoView();
  void editPatient(const ProfileEdit& edit);
  // Tells the participant how the upload went. The reply itself is read as it arrives (the
  // session keys refresh then), so a screen closed meanwhile still gets its keys refreshed.
  void handleEditPatientResponse(const ProfileEditOutcome& outcome);
  // Reads the account as the back end keeps it: the session's names and photograph, and the name
  // fields the participant has not changed. Sent when the screen loads, after a refusal as too
  // late, and when it shows again while an edit is in doubt; a read that shows the edit stored
  // tells it so (a password change only the checks after its loss and before a Save can show).
  void readProfile();
  // Puts names into the two fields, remembering them as the screen's own.
  void showNames(const AccountNames& names);
  void openCamera();
  void openGallery();

  void didFinishPickingMedia(platform::UIImagePickerController& picker,
                             const platform::UIImagePickerMediaInfo& info) override;
  void imagePickerControllerDidCancel(platform::UIImagePickerController& picker) override;

  std::shared_ptr<platform::UILabel> mFirstNameLabel;
  std::shared_ptr<platform::UITextField> mFirstNameTextField;
  std::shared_ptr<platform::UILabel> mLastName;
  std::shared_ptr<platform::UITextField> mLastNameTextField;
  std::shared_ptr<platform::UILabel> mEmail;
  std::shared_ptr<platform::UITextView> mEmailTextView;
  std::shared_ptr<platform::UILabel> mOldPassword;
  std::shared_ptr<platform::UITextField> mOldPasswordTextField;
  std::shared_ptr<platform::UILabel> mNewPassword;
  std::shared_ptr<platform::UITextField> mNewPasswordTextField;
  std::shared_ptr<platform::UILabel> mReenterPassword;
  std::shared_ptr<platform::UITextField> mReenterPasswordTextField;
  std::shared_ptr<platform::UIButton> mPhotoButton;
  std::shared_ptr<platform::UIButton> mSaveButton;
  std::shared_ptr<platform::UIView> imageShadowView;
  std::shared_ptr<platform::UIImageView> userImageView;
  std::shared_ptr<platform::UIView> mInfoView;
  std::shared_ptr<platform::UIButton> mHideInfoViewButton;
  std::shared_ptr<platform::UIView> popUpView;
  std::shared_ptr<platform::UILabel> passwordInfoLbl;
  std::shared_ptr<platform::UIButton> deactivateBtn;
  std::shared_ptr<platform::UIButton> backBtn;
  std::shared_ptr<platform::UIButton> notificationBtn;
  std::shared_ptr<platform::UIButton> editBtn;
  std::shared_ptr<platform::UIButton> infoBtn;
  bool isEditingProfile = false;
  std::shared_ptr<platform::UIImage> selectedImage;
  bool isPopUpOpen = false;
  bool isGoingBack = false;
  // What the screen last put into the name fields, to tell the participant's edits from it.
  AccountNames shownNames;

  // The profile edit given here, until the screen is closed: an edit after that is a new act.
  FormSubmission submission{"users/editPatient"};
  // An edit not yet stored (never its words: a password is among them).
  std::vector<UnsentThing> unsentThings() const override;
  // The reads of the account: the opening one and the one after a lost edit may answer out of
  // order, and only the latest tells what the account is now.
  std::shared_ptr<StateReads> accountReads;
  // The edit whose outcome no reply has told, until its reply or a read settles it.
  std::optional<ProfileEditInDoubt> editInDoubt;

 private:
  // Sends `edit`, the form as it stands: where it is the edit in doubt, as it went.
  void sendEdit(const ProfileEdit& edit);
  // The outcome of the Save numbered `save`: a reply lost leaves the edit in doubt, told by what
  // the reads after it show.
  void handleEditOutcome(int save, const ProfileEditOutcome& outcome);
  // The reads that tell whether `edit` is stored: the sign-in with its new password, the account.
  ReadBackRequest<MyAccountViewController, CheckedAccount> readOfEdit(const ProfileEditInDoubt& edit);
  // A read showed the edit in doubt stored: told so, once, whichever read came first.
  void settleEditInDoubt();
  // Settles and tells an edit kept in doubt that this screen did not send, where `account` as read
  // holds it.
  void settleKeptEdit(const SettingsModel& account);
  // `sent` is stored: a new password it carried is in force, so the passwords typed for it are
  // spent; the participant is told it is saved.
  void editStored(const ProfileEdit& sent);
  // `sent` is stored: its names are what the screen shows as the account's, and its photograph,
  // unless another was chosen since, is shown as the server holds it, no longer one to save. So
  // the screen names nothing of it unsent, and a later Save does not upload it again.
  void showStored(const ProfileEdit& sent);
  // What the reads can show of `edit` as it leaves now.
  SentProfileEdit shownOf(const ProfileEdit& edit) const;
  // Puts the account a read brought into the session, the photograph and the fields left alone.
  void showAccount(const SettingsModel& account);
  // Empties the three password fields.
  void clearPasswords();
  // Everything the edit holds, as its Save sends it (a new password only as typed or not).
  std::string formWords() const;
  void bindActions();
  void setEditable(bool editable);
  void presentPicker(platform::UIImagePickerControllerSourceType source);

  int saves_ = 0;
};

}  // namespace app
