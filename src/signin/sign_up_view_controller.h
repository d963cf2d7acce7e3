#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/controls/button.h"
#include "platform/ui/controls/date_picker.h"
#include "platform/ui/controls/slider.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/stack_view.h"
#include "platform/ui/view_controller.h"
#include "src/components/drop_down.h"
#include "src/components/sky_floating_label_text_field_with_icon.h"
#include "src/signin/sign_up_form_rules.h"
#include "src/signin/signup_view_model.h"
#include "src/base/unsent_words.h"

namespace app {

// The registration form. Its rules live in `rules`; the screen forwards each editing event, shows
// the errors and alerts that come back, and sends the registration once every check passes.
class SignUpViewController : public platform::UIViewController, public platform::UIScrollViewDelegate,
                             public HoldsParticipantWords {
 public:
  void loadView() override;
  void viewDidLoad() override;
  // What is typed into the form, until the registration is sent.
  std::vector<UnsentThing> unsentThings() const override;
  // A pop-up left open on the window goes with the screen.
  void viewWillDisappear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void scrollViewDidScroll(platform::UIScrollView& scrollView) override;

  void signUpBtnAction();
  void showHideDropDown();
  void passwordAlertAction();
  void popUpCloseBtnAction();
  void termsBtnAction();
  void termsUrlBtnTapped();
  void isHealthyYesBtnAction();
  void isHealthyNoBtnAction();
  void ageBtnAction();
  void phnBtnAction();
  void backToSignIn();

  // Outlets.
  std::shared_ptr<platform::UIView> popUpView, popUpInnerView;
  std::shared_ptr<platform::UILabel> passwordInfoLbl;
  std::shared_ptr<platform::UIScrollView> scrollView;
  std::shared_ptr<platform::UIView> datePickerView;
  std::shared_ptr<platform::UIDatePicker> ageDatePicker;
  std::shared_ptr<SkyFloatingLabelTextFieldWithIcon> firstNameTextField, lastNameTextField, emailTextField,
      ageTextField, phoneNumberTextField, passwordTextField;
  std::shared_ptr<platform::UIView> isHealthyOuterView;
  std::shared_ptr<platform::UILabel> isHealthyLbl;
  std::shared_ptr<platform::UIButton> isHealthyYesBtn, isHealthyNoBtn;
  std::shared_ptr<platform::UIImageView> healthYesImg, healthNoImg;
  std::shared_ptr<platform::UIImageView> termImgCheck;
  std::shared_ptr<platform::UIButton> termsBtn, termsUrlBtn;
  std::shared_ptr<platform::UIView> termsOuterView;
  std::shared_ptr<platform::UILabel> dobLbl;
  std::shared_ptr<platform::UIStackView> dobStackView;
  std::shared_ptr<platform::UIButton> ageBtn;
  std::shared_ptr<SkyFloatingLabelTextField> yearField, dayField, monthField;
  std::shared_ptr<platform::UILabel> phnNumbLbl;
  std::shared_ptr<platform::UIStackView> phnStackView;
  std::shared_ptr<platform::UIButton> phnFieldBtn;
  std::shared_ptr<SkyFloatingLabelTextField> phnNumField, extNumbField, countryCodeField;
  std::shared_ptr<platform::UIButton> signUpButton, logInButton, crossBtnOutlt, passwordInfoBtn;
  std::shared_ptr<platform::UIView> dropDownView;
  std::shared_ptr<platform::UIButton> typeOfPatientBtn;
  std::shared_ptr<platform::UIView> scrollHidingView;
  std::shared_ptr<platform::UISlider> scrollSlider;

  std::shared_ptr<DropDown> patientTypeDropDown = DropDown::make();
  SignUpFormRules rules;
  SignupViewModel signupViewModel;

 private:
  void buildForm(platform::UIView& content);
  void buildPartGroups(platform::UIView& content);
  void buildChoices(platform::UIView& content);
  void buildPasswordPopUp(platform::UIView& root);
  void setupUI();
  void registerEditingHandlers();
  void setupScrollSlider();
  void updateHealthImages();
  void revealGroup(SkyFloatingLabelTextFieldWithIcon& placeholderField, platform::UIButton& button,
                   platform::UILabel& label, platform::UIStackView& stack);

  void nameEditBegin(SkyFloatingLabelTextFieldWithIcon& field);
  void nameEditEnd(SkyFloatingLabelTextFieldWithIcon& field, bool isFirstName);
  void emailEditBegin();
  void emailEditEnd();
  void passwordEditBegin();
  // Shows or hides the password pop-up. Shown, it lies on the window, so that its dimming also
  // covers the status-bar strip there; hidden, it goes back into the screen.
  void showPasswordPopUp(bool shown);
  void passwordEditEnd();
  void datePartChanged(DatePart part);
  void datePartEnded(DatePart part);
  void phonePartChanged(PhonePart part);
  void phonePartEnded(PhonePart part);
  SkyFloatingLabelTextField& fieldOf(DatePart part) const;
  SkyFloatingLabelTextField& fieldOf(PhonePart part) const;

  SignUpTexts texts() const;
  void showVerdict(const SignUpVerdict& verdict);
  void submit(const SignUpTexts& texts);
  // The registration's outcome: the verification choice, or the error's alert on a later turn.
  void handleSignUpResult(const SignUpOutcome& outcome);
  // The registration as the participant knows it, where it stands.
  UnsentThing registrationThing(SendOutcome outcome) const;
  // No reply told whether the back end holds the registration last sent.
  bool registrationInDoubt_ = false;
  void showVerificationChoice();
  // A failure's alert; an address with an account already leads to sign-in.
  void showSignUpError(const RequestFailure& failure, bool earlierSignUpMayHaveMadeIt = false);
  // Back to the sign-in screen, its address field holding the address typed here.
  void signInWithTheAddress();
};

// The calendar year now, in the device's time zone.
int currentCalendarYear();

}  // namespace app
