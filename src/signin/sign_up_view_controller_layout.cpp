// Builds the registration form's views: the scrolling column of fields, the date-of-birth and
// phone part groups, the choices and the password-rule pop-up.
#include "platform/graphics/image.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"
#include "src/components/sign_in_fields.h"
#include "src/signin/sign_up_view_controller.h"

namespace app {

using platform::CGRect;

namespace {

// The column is centred on the 390-point root: 24 + 342 + 24 = 390.
constexpr platform::CGFloat formWidth = 342;
constexpr platform::CGFloat formLeft = 24;

// The column's rows from the top: below the status bar, and close enough that Sign Up and the
// link under it show whole on the first screen, above the home indicator.
namespace top {
// The rows are absolute, so a taller row means moving each one below it. The single-line fields
// are 56 high and 62 apart, which leaves 6 points between them. The last row ends at 782 + 44 =
// 826, inside the 844-point screen.
constexpr platform::CGFloat heading = 52;
constexpr platform::CGFloat firstName = 92;
constexpr platform::CGFloat lastName = 154;
constexpr platform::CGFloat email = 216;
constexpr platform::CGFloat dateOfBirth = 278;  // 80 high: a caption over three part fields
constexpr platform::CGFloat phone = 364;        // 80 high as well
constexpr platform::CGFloat password = 450;
constexpr platform::CGFloat condition = 512;
constexpr platform::CGFloat healthy = 570;  // 76 high
constexpr platform::CGFloat terms = 650;
constexpr platform::CGFloat termsLink = 690;
constexpr platform::CGFloat signUp = 724;
constexpr platform::CGFloat logIn = 782;
}  // namespace top

// The equal distribution sets the width of the parts: with three fields in 284 points and two gaps
// of 12, each gets (284 - 24) / 3, about 86.7 points.
std::shared_ptr<platform::UIStackView> makePartStack(CGRect frame, const std::string& identifier) {
  auto stack = std::make_shared<platform::UIStackView>(frame);
  stack->setAxis(platform::UIStackView::Axis::horizontal);
  stack->setDistribution(platform::UIStackView::Distribution::fillEqually);
  stack->setSpacing(12);
  stack->setAccessibilityIdentifier(identifier);
  return stack;
}

// No picture is set here; setupUI chooses the ticked or empty box from the state in `rules`.
std::shared_ptr<platform::UIImageView> makeImageView(CGRect frame, const std::string& identifier) {
  auto image = std::make_shared<platform::UIImageView>(frame);
  image->setAccessibilityIdentifier(identifier);
  return image;
}

}  // namespace

// Creates the outlets that viewDidLoad styles and wires, so a view used there must be built here.
// Order also sets the stacking: the date picker, the scroll strip and the pop-up are added to the
// root after the scroll view, so they lie above the form and do not move with it.
void SignUpViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  setView(root);
  scrollView = std::make_shared<platform::UIScrollView>(CGRect{0, 0, 390, 844});
  scrollView->setAccessibilityIdentifier("scrollView");
  // The content is taller than the 844-point viewport, so the form can scroll by 1000 - 844 = 156
  // points.
  scrollView->setContentSize({390, 1000});
  root->addSubview(scrollView);
  buildForm(*scrollView);
  buildPartGroups(*scrollView);
  buildChoices(*scrollView);

  // Sits flush with the bottom of the root: 560 + 284 = 844.
  datePickerView = std::make_shared<platform::UIView>(CGRect{0, 560, 390, 284});
  ageDatePicker = std::make_shared<platform::UIDatePicker>(CGRect{0, 0, 390, 284});
  datePickerView->addSubview(ageDatePicker);
  root->addSubview(datePickerView);

  // A thin strip of the slider shows as the scroll position; the rest of its thumb is hidden.
  scrollHidingView = std::make_shared<platform::UIView>(CGRect{380, 120, 6, 600});
  // Clipping is what cuts the slider down to the strip. The strip spans x from 380 to 386, to the
  // right of the form's edge at 366, so it covers no field.
  scrollHidingView->setClipsToBounds(true);
  // Made without a frame, since setupScrollSlider turns it and gives it the strip's size once the
  // screen has appeared.
  scrollSlider = std::make_shared<platform::UISlider>();
  scrollHidingView->addSubview(scrollSlider);
  root->addSubview(scrollHidingView);
  buildPasswordPopUp(*root);
}

void SignUpViewController::buildForm(platform::UIView& content) {
  auto heading = makeLabel(CGRect{formLeft, top::heading, formWidth, 36}, "Create your account", "signUpHeading");
  heading->setTextColor(platform::UIColor::white());
  heading->setFont(screenFont("Roboto-Bold", 26));
  firstNameTextField =
      makeSignInField(CGRect{formLeft, top::firstName, formWidth, 56}, "firstNameTextField", "First Name", "email-address");
  lastNameTextField =
      makeSignInField(CGRect{formLeft, top::lastName, formWidth, 56}, "lastNameTextField", "Last Name", "email-address");
  emailTextField = makeSignInField(CGRect{formLeft, top::email, formWidth, 56}, "emailTextField", "Email", "email-address");
  emailTextField->setKeyboardType(platform::UIKeyboardType::emailAddress);
  ageTextField =
      makeSignInField(CGRect{formLeft, top::dateOfBirth, formWidth, 80}, "ageTextField", "Enter Date of Birth", "email-address");
  phoneNumberTextField = makeSignInField(CGRect{formLeft, top::phone, formWidth, 80}, "phoneNumberTextField",
                                         "Enter Phone Number", "phone-singup-icon");
  // Narrower than the other fields to make room for the \"?\" button: the field ends at 24 + 296 =
  // 320, and the button runs from 330 to 366, the column's right edge. Its offset of 12 centres
  // its 32 points on the 56-point field.
  passwordTextField = makeSignInField(CGRect{formLeft, top::password, 296, 56}, "passwordTextField", "Password", "password");
  passwordTextField->setSecureTextEntry(true);
  passwordInfoBtn = makeButton(CGRect{330, top::password + 12, 36, 32}, "?", "passwordInfoBtn");
  // The placeholder fields of the two part groups are tapped through a button laid over them.
  ageBtn = makeButton(ageTextField->frame(), "", "ageBtn");
  phnFieldBtn = makeButton(phoneNumberTextField->frame(), "", "phnFieldBtn");
  // Later children lie on top, so ageBtn and phnFieldBtn must come after the fields they cover, or
  // the fields would take the taps.
  for (const std::shared_ptr<platform::UIView>& child : std::initializer_list<std::shared_ptr<platform::UIView>>{
           heading, firstNameTextField, lastNameTextField, emailTextField, ageTextField, phoneNumberTextField,
           passwordTextField, passwordInfoBtn, ageBtn, phnFieldBtn}) {
    content.addSubview(child);
  }
}

// Both groups lie inside the 80-point frames of their placeholder fields: the caption takes 2 to
// 20 and the stack 20 to 74. Called after buildForm, so that a group, once shown, is above the
// button laid over its placeholder.
void SignUpViewController::buildPartGroups(platform::UIView& content) {
  dobLbl = makeLabel(CGRect{70, top::dateOfBirth + 2, 280, 18}, "Date of birth", "dobLbl");
  dobStackView = makePartStack(CGRect{70, top::dateOfBirth + 20, 284, 54}, "dobStackView");
  // The part fields start with an empty frame because the stack sizes and places them.
  monthField = makePartField(CGRect::zero(), "monthField", "MM");
  dayField = makePartField(CGRect::zero(), "dayField", "DD");
  yearField = makePartField(CGRect::zero(), "yearField", "YYYY");
  // The order of the list is the order on screen: month, day, year.
  for (const auto& field : {monthField, dayField, yearField}) dobStackView->addArrangedSubview(field);

  // The +1 is part of the caption, not of a field. The placeholders below stand for 3 + 3 + 4 = 10
  // digits.
  phnNumbLbl = makeLabel(CGRect{70, top::phone + 2, 280, 18}, "Phone number (+1)", "phnNumbLbl");
  phnStackView = makePartStack(CGRect{70, top::phone + 20, 284, 54}, "phnStackView");
  countryCodeField = makePartField(CGRect::zero(), "countryCodeField", "XXX");
  extNumbField = makePartField(CGRect::zero(), "extNumbField", "XXX");
  phnNumField = makePartField(CGRect::zero(), "phnNumField", "XXXX");
  for (const auto& field : {countryCodeField, extNumbField, phnNumField}) phnStackView->addArrangedSubview(field);

  for (const std::shared_ptr<platform::UIView>& child :
       std::initializer_list<std::shared_ptr<platform::UIView>>{dobLbl, dobStackView, phnNumbLbl, phnStackView}) {
    content.addSubview(child);
  }
}

// Builds the rows from the condition list down to the sign-in link. Children of the three row
// containers are placed relative to their container, so a row moves as a whole when its constant
// in `top` changes.
void SignUpViewController::buildChoices(platform::UIView& content) {
  dropDownView = std::make_shared<platform::UIView>(CGRect{formLeft, top::condition, formWidth, 52});
  dropDownView->setAccessibilityIdentifier("dropDownView");
  // Fills the container, which carries the border and serves as the anchor of the drop-down list.
  typeOfPatientBtn = makeButton(CGRect{0, 0, formWidth, 52}, "  Select your condition", "typeOfPatientBtn");
  dropDownView->addSubview(typeOfPatientBtn);

  isHealthyOuterView = std::make_shared<platform::UIView>(CGRect{formLeft, top::healthy, formWidth, 76});
  isHealthyOuterView->setAccessibilityIdentifier("isHealthyOuterView");
  isHealthyLbl = makeLabel(CGRect{12, 8, 318, 24}, "Are you a healthy volunteer?", "isHealthyLbl");
  // The picture and its button share a centre line: 44 + 12 and 40 + 16 are both 56. The tap
  // handlers are on the buttons, while the pictures just show the answer.
  healthYesImg = makeImageView(CGRect{12, 44, 24, 24}, "healthYesImg");
  isHealthyYesBtn = makeButton(CGRect{40, 40, 70, 32}, "Yes", "isHealthyYesBtn");
  healthNoImg = makeImageView(CGRect{130, 44, 24, 24}, "healthNoImg");
  isHealthyNoBtn = makeButton(CGRect{158, 40, 70, 32}, "No", "isHealthyNoBtn");
  for (const std::shared_ptr<platform::UIView>& child : std::initializer_list<std::shared_ptr<platform::UIView>>{
           isHealthyLbl, healthYesImg, isHealthyYesBtn, healthNoImg, isHealthyNoBtn}) {
    isHealthyOuterView->addSubview(child);
  }

  termsOuterView = std::make_shared<platform::UIView>(CGRect{formLeft, top::terms, formWidth, 40});
  termImgCheck = makeImageView(CGRect{0, 8, 24, 24}, "termImgCheck");
  // Begins 8 points after the 24-point box and fills the rest of the row, 32 + 310 = 342.
  termsBtn = makeButton(CGRect{32, 4, 310, 32}, "I accept the Terms of Use", "termsBtn");
  termsOuterView->addSubview(termImgCheck);
  termsOuterView->addSubview(termsBtn);
  termsUrlBtn = makeButton(CGRect{formLeft, top::termsLink, formWidth, 28}, "Read the Terms of Use", "termsUrlBtn");

  signUpButton = makeButton(CGRect{formLeft, top::signUp, formWidth, 52}, "Sign Up", "signUpButton");
  logInButton = makeButton(CGRect{formLeft, top::logIn, formWidth, 44}, "Already registered? Sign In", "logInButton");
  for (const std::shared_ptr<platform::UIView>& child : std::initializer_list<std::shared_ptr<platform::UIView>>{
           dropDownView, isHealthyOuterView, termsOuterView, termsUrlBtn, signUpButton, logInButton}) {
    content.addSubview(child);
  }
}

// The dimming view and the box are siblings, not parent and child, so showPasswordPopUp has to
// move and hide each of them. The dimming is added first to stay beneath the box.
void SignUpViewController::buildPasswordPopUp(platform::UIView& root) {
  popUpView = std::make_shared<platform::UIView>(root.bounds());
  popUpView->setAccessibilityIdentifier("popUpView");
  popUpView->setBackgroundColor(platform::UIColor(0, 0, 0, 0.5));
  // Centred across the root, 40 + 310 + 40 = 390. The close button ends at 6 + 32 = 38, just above
  // the text, which starts at 40.
  popUpInnerView = std::make_shared<platform::UIView>(CGRect{40, 300, 310, 170});
  popUpInnerView->setBackgroundColor(platform::UIColor::white());
  passwordInfoLbl = makeLabel(CGRect{16, 40, 278, 120},
                              "At least 8 characters with an upper-case and a lower-case letter, a number and one "
                              "of $ @ ! % * ? & #.",
                              "passwordInfoLbl");
  crossBtnOutlt = makeButton(CGRect{270, 6, 32, 32}, "X", "crossBtnOutlt");
  popUpInnerView->addSubview(passwordInfoLbl);
  popUpInnerView->addSubview(crossBtnOutlt);
  root.addSubview(popUpView);
  root.addSubview(popUpInnerView);
}

}  // namespace app
