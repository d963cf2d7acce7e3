/*
 * Builds the profile screen's whole view tree in code, at fixed positions on a 390 by 844 root.
 * Small helpers turn a row number into frames, so captions and entry fields line up in six rows;
 * loadView places the header, photo, buttons and rule panel around them with literal frames. The
 * controller's view members are empty until loadView has run, and it attaches no actions and fills
 * in no account data. The order in which the children are added decides what lies in front.
 */
#include "platform/ui/view.h"
#include "src/account/my_account_view_controller.h"
#include "src/account/profile_form_rules.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/styling.h"
#include "src/components/screen_header.h"

namespace app {

using platform::CGRect;

namespace {

// Margins of 24 on both sides of the 342 wide fields make up the root's width of 390.
constexpr double fieldLeft = 24;
constexpr double fieldWidth = 342;
constexpr double firstRowTop = 222;
constexpr double rowHeight = 62;

// The caption is 40 narrower than the field, so it ends at 326 and leaves room for the info
// button, which starts at 336 in the new password row.
std::shared_ptr<platform::UILabel> makeCaption(int row, const std::string& text, const std::string& identifier) {
  return makeLabel(CGRect{fieldLeft, firstRowTop + row * rowHeight, fieldWidth - 40, 20}, text, identifier);
}

// The field sits 22 below its row's top, under the 20 high caption. Row 3 starts at 222 + 3 * 62 =
// 408, so its field runs from 430 to 466, 4 short of row 4 at 470.
CGRect fieldFrame(int row) { return CGRect{fieldLeft, firstRowTop + row * rowHeight + 22, fieldWidth, 36}; }

std::shared_ptr<platform::UITextField> makeProfileField(int row, const std::string& identifier, bool secure) {
  auto field = makeEntryField(fieldFrame(row), identifier);
  field->setSecureTextEntry(secure);
  setBorder(*field, 4, platform::UIColor::lightGray(), 0.5);
  return field;
}

}  // namespace

void MyAccountViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  setView(root);
  auto header = makeScreenHeader("My Account", "titleLbl", HeaderBell::shown);
  backBtn = header.backButton;
  notificationBtn = header.notificationButton;
  editBtn = makeButton(CGRect{290, 108, 90, 32}, "Edit", "editBtn");
  // At 145 with a width of 100, the photo is centred on the root. The image view inside it is
  // placed in this container's coordinates, hence its origin of 0, 0.
  imageShadowView = std::make_shared<platform::UIView>(CGRect{145, 112, 100, 100});
  imageShadowView->setAccessibilityIdentifier("imageShadowView");
  userImageView = std::make_shared<platform::UIImageView>(CGRect{0, 0, 100, 100});
  userImageView->setAccessibilityIdentifier("userImageView");
  userImageView->setImage(platform::UIImage::named("childDP"));
  imageShadowView->addSubview(userImageView);
  mPhotoButton = makeButton(CGRect{254, 176, 126, 32}, "Change Photo", "mPhotoButton");

  mFirstNameLabel = makeCaption(0, "First Name", "mFirstNameLabel");
  mFirstNameTextField = makeProfileField(0, "mFirstNameTextField", false);
  mLastName = makeCaption(1, "Last Name", "mLastName");
  mLastNameTextField = makeProfileField(1, "mLastNameTextField", false);
  mEmail = makeCaption(2, "Email", "mEmail");
  // The e-mail is a text view, so it takes only the row's frame from the helpers, without the
  // border makeProfileField gives the others.
  mEmailTextView = std::make_shared<platform::UITextView>(fieldFrame(2));
  mEmailTextView->setAccessibilityIdentifier("mEmailTextView");
  mOldPassword = makeCaption(3, "Old Password", "mOldPassword");
  mOldPasswordTextField = makeProfileField(3, "mOldPasswordTextField", true);
  mNewPassword = makeCaption(4, "New Password", "mNewPassword");
  mNewPasswordTextField = makeProfileField(4, "mNewPasswordTextField", true);
  // Fits between two fields: it starts at 466, where the old password field ends, and stops at
  // 492, where the new password field begins.
  infoBtn = makeButton(CGRect{fieldLeft + fieldWidth - 30, firstRowTop + 4 * rowHeight - 4, 30, 26}, "i", "infoBtn");
  mReenterPassword = makeCaption(5, "Re-enter Password", "mReenterPassword");
  mReenterPasswordTextField = makeProfileField(5, "mReenterPasswordTextField", true);
  // The last field ends at 590. This frame and the next are literals, so another row or a larger
  // rowHeight means moving both by hand.
  mSaveButton = makeButton(CGRect{fieldLeft, 604, fieldWidth, 52}, "Save", "mSaveButton");
  deactivateBtn = makeButton(CGRect{fieldLeft, 676, fieldWidth, 44}, "Withdraw from Study", "deactivateBtn");

  // The rule panel lies over the name and email rows, which are not typed into while a new password
  // is: it hides none of the password fields, nor Edit, "Change Photo" or Save.
  mInfoView = std::make_shared<platform::UIView>(CGRect{20, firstRowTop, 350, 136});
  mInfoView->setAccessibilityIdentifier("mInfoView");
  popUpView = std::make_shared<platform::UIView>(CGRect{0, 0, 350, 136});
  popUpView->setBackgroundColor(platform::UIColor::white());
  passwordInfoLbl = makeLabel(CGRect{16, 28, 320, 106}, passwordRuleText, "passwordInfoLbl");
  mHideInfoViewButton = makeButton(CGRect{316, 4, 25, 25}, "X", "mHideInfoViewButton");
  popUpView->addSubview(passwordInfoLbl);
  popUpView->addSubview(mHideInfoViewButton);
  mInfoView->addSubview(popUpView);
  // Starts hidden, in step with isPopUpOpen, which starts false.
  mInfoView->setHidden(true);

  // The element type is spelled out because labels, fields and buttons are different pointer types
  // and a bare braced list has no common type to deduce. mInfoView stays last so that the panel
  // covers the rows under it when shown.
  for (const std::shared_ptr<platform::UIView>& child :
       std::initializer_list<std::shared_ptr<platform::UIView>>{header.view,
                                                                editBtn,
                                                                imageShadowView,
                                                                mPhotoButton,
                                                                mFirstNameLabel,
                                                                mFirstNameTextField,
                                                                mLastName,
                                                                mLastNameTextField,
                                                                mEmail,
                                                                mEmailTextView,
                                                                mOldPassword,
                                                                mOldPasswordTextField,
                                                                mNewPassword,
                                                                mNewPasswordTextField,
                                                                infoBtn,
                                                                mReenterPassword,
                                                                mReenterPasswordTextField,
                                                                mSaveButton,
                                                                deactivateBtn,
                                                                mInfoView}) {
    root->addSubview(child);
  }
}

}  // namespace app
