/*
 * Runs the registration screen once its views exist: it styles them, wires their events and keeps
 * what is shown in step with `rules`. viewDidLoad works on outlets that loadView must have filled
 * already. After that an event reaches a member function, which hands the typed text or choice to
 * `rules` and puts the returned error text or flag back on the views. `rules` therefore holds the
 * state that events share, such as the health answer. The password pop-up can leave the screen's
 * own view for the window, so it also has to be dealt with when the screen goes away.
 */
#include "src/signin/sign_up_view_controller.h"

#include <numbers>

#include "platform/foundation/calendar.h"
#include "platform/foundation/date.h"
#include "platform/foundation/run_loop.h"
#include "platform/net/reachability.h"
#include "platform/security/keychain.h"
#include "platform/ui/application.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/window.h"
#include "src/base/alerts.h"
#include "src/base/app_config.h"
#include "src/base/encryption.h"
#include "src/base/loading_indicator.h"
#include "src/base/palette.h"
#include "src/base/screen_font.h"
#include "src/base/screen_routing.h"
#include "src/base/session_store.h"
#include "src/base/styling.h"
#include "src/base/error_alert_title.h"
#include "src/signin/name_format.h"
#include "src/components/sign_in_fields.h"
#include "src/base/unsent_words.h"

namespace app {

using platform::UIColor;

// The calendar is asked again on every call, so a form left open over New Year gets the new year
// the next time a caller asks.
int currentCalendarYear() {
  return platform::Calendar::current().component(platform::Calendar::Component::year, platform::Date::now());
}

void SignUpViewController::viewDidLoad() {
  platform::UIViewController::viewDidLoad();
  setupUI();
  // loadView adds the picker's view visible, so it is hidden before the first display. The
  // handlers for the end of a name, and for the start and end of email and password editing, hide
  // it again.
  datePickerView->setHidden(true);
  registerEditingHandlers();
}

// Sets the starting look and state. What loadView built visible but must wait is hidden first: the
// two part groups behind their placeholder fields, and the password pop-up until password editing
// starts.
void SignUpViewController::setupUI() {
  for (const auto& hidden : std::initializer_list<std::shared_ptr<platform::UIView>>{
           dobLbl, dobStackView, phnNumbLbl, phnStackView, popUpInnerView, popUpView, crossBtnOutlt}) {
    hidden->setHidden(true);
  }
  setWhiteBorder(*popUpInnerView, 3);
  // The second argument is half the button's width, 32 / 2 = 16 with the frame from
  // buildPasswordPopUp, so it follows if the button is resized there.
  styleButton(*crossBtnOutlt, static_cast<int>(crossBtnOutlt->frame().width() / 2), UIColor::white(), appNavy());
  // The limit is the moment the view loads, which keeps future dates from being picked as a date
  // of birth.
  ageDatePicker->setMaximumDate(platform::Date::now());
  view()->setBackgroundColor(appDarkBlue());
  for (const auto& field :
       {firstNameTextField, lastNameTextField, emailTextField, ageTextField, phoneNumberTextField, passwordTextField}) {
    setWhiteBorder(*field, 3);
  }
  setWhiteBorder(*isHealthyOuterView, 3);
  passwordInfoLbl->setFont(screenFont("Roboto-Medium", 18));
  passwordInfoLbl->setTextColor(appNavy());
  for (const auto& label : {dobLbl, phnNumbLbl, isHealthyLbl}) {
    label->setFont(screenFont("Roboto-Regular", 17));
    label->setTextColor(UIColor::white());
  }
  for (const auto& button : {logInButton, termsBtn, termsUrlBtn, passwordInfoBtn}) {
    button->layer()->masksToBounds = true;
    button->setBackgroundColor(UIColor::clear());
  }
  logInButton->titleLabel()->setFont(screenFont("Roboto-Bold", 20));
  styleButton(*signUpButton, 26, UIColor::white(), appNavy());
  signUpButton->titleLabel()->setFont(screenFont("Roboto-Bold", 20));
  termsBtn->setTitleColor(UIColor::white(), platform::UIControlStateSelected);
  termsBtn->titleLabel()->setFont(screenFont("Roboto-Bold", 17));
  // The starting picture is written out here, so it must agree with the starting value of
  // isTermsChecked, which is true.
  termImgCheck->setImage(platform::UIImage::named("checkbox_checked"));
  for (const auto& button : {isHealthyYesBtn, isHealthyNoBtn}) {
    button->titleLabel()->setFont(screenFont("Roboto-Regular", 16));
  }
  // isHealthSelected starts at 2, which is neither 1 nor 0, so both boxes are drawn empty until an
  // answer is tapped.
  updateHealthImages();

  patientTypeDropDown->setDataSource(SignUpFormRules::conditions());
  // The controller owns the drop-down, and the drop-down holds this closure. A strong pointer in
  // it would close a cycle and keep the screen alive after it is dismissed.
  std::weak_ptr<SignUpViewController> weak = sharedAs<SignUpViewController>();
  patientTypeDropDown->selectionAction = [weak](int, const std::string& item) {
    auto self = weak.lock();
    if (!self) return;
    self->rules.selectCondition(item);
    // The two leading spaces match those of the button's first title, so the text does not shift
    // when a condition is chosen.
    self->typeOfPatientBtn->setTitle("  " + item, platform::UIControlStateNormal);
  };
  // The list is 20 points narrower than its anchor: 342 - 20 = 322 with the layout's form width.
  patientTypeDropDown->setWidth(dropDownView->frame().width() - 20);
  patientTypeDropDown->setAnchorView(dropDownView);
  patientTypeDropDown->direction = DropDownDirection::bottom;
  setBorder(*dropDownView, 3, UIColor::white(), 1);
}

// Field events go through `on`, button taps straight to member functions. Names, email and
// password are checked when editing ends, while the date and phone parts also report each change,
// because a change may call for a move to the next part. ageTextField and phoneNumberTextField get
// no editing handler here: ageBtn and phnFieldBtn take their taps.
void SignUpViewController::registerEditingHandlers() {
  auto self = sharedAs<SignUpViewController>();
  std::weak_ptr<SignUpViewController> weak = self;
  // Each handler is skipped once the screen is gone.
  const auto on = [weak](platform::UIControl& control, std::uint32_t events, void (*handler)(SignUpViewController&)) {
    // The control is its own target, and the closure holds the controller weakly, so the fields do
    // not keep their screen alive. `handler` is a plain function pointer, so the lambdas passed
    // below must capture nothing and use their argument instead.
    control.addTarget(
        &control,
        [weak, handler](platform::UIControl&) {
          if (auto alive = weak.lock()) handler(*alive);
        },
        events);
  };
  using C = SignUpViewController;
  on(*firstNameTextField, platform::UIControlEventEditingDidBegin,
     [](C& c) { c.nameEditBegin(*c.firstNameTextField); });
  on(*firstNameTextField, platform::UIControlEventEditingDidEnd,
     [](C& c) { c.nameEditEnd(*c.firstNameTextField, true); });
  on(*lastNameTextField, platform::UIControlEventEditingDidBegin, [](C& c) { c.nameEditBegin(*c.lastNameTextField); });
  on(*lastNameTextField, platform::UIControlEventEditingDidEnd,
     [](C& c) { c.nameEditEnd(*c.lastNameTextField, false); });
  on(*emailTextField, platform::UIControlEventEditingDidBegin, [](C& c) { c.emailEditBegin(); });
  on(*emailTextField, platform::UIControlEventEditingDidEnd, [](C& c) { c.emailEditEnd(); });
  on(*passwordTextField, platform::UIControlEventEditingDidBegin, [](C& c) { c.passwordEditBegin(); });
  on(*passwordTextField, platform::UIControlEventEditingDidEnd, [](C& c) { c.passwordEditEnd(); });
  on(*monthField, platform::UIControlEventEditingChanged, [](C& c) { c.datePartChanged(DatePart::month); });
  on(*dayField, platform::UIControlEventEditingChanged, [](C& c) { c.datePartChanged(DatePart::day); });
  on(*yearField, platform::UIControlEventEditingChanged, [](C& c) { c.datePartChanged(DatePart::year); });
  on(*monthField, platform::UIControlEventEditingDidEnd, [](C& c) { c.datePartEnded(DatePart::month); });
  on(*dayField, platform::UIControlEventEditingDidEnd, [](C& c) { c.datePartEnded(DatePart::day); });
  on(*yearField, platform::UIControlEventEditingDidEnd, [](C& c) { c.datePartEnded(DatePart::year); });
  on(*countryCodeField, platform::UIControlEventEditingChanged,
     [](C& c) { c.phonePartChanged(PhonePart::countryCode); });
  on(*extNumbField, platform::UIControlEventEditingChanged, [](C& c) { c.phonePartChanged(PhonePart::ext); });
  on(*phnNumField, platform::UIControlEventEditingChanged, [](C& c) { c.phonePartChanged(PhonePart::number); });
  on(*countryCodeField, platform::UIControlEventEditingDidEnd, [](C& c) { c.phonePartEnded(PhonePart::countryCode); });
  on(*extNumbField, platform::UIControlEventEditingDidEnd, [](C& c) { c.phonePartEnded(PhonePart::ext); });
  on(*phnNumField, platform::UIControlEventEditingDidEnd, [](C& c) { c.phonePartEnded(PhonePart::number); });

  const auto tap = platform::UIControlEventTouchUpInside;
  signUpButton->addTarget(self, &C::signUpBtnAction, tap);
  typeOfPatientBtn->addTarget(self, &C::showHideDropDown, tap);
  passwordInfoBtn->addTarget(self, &C::passwordAlertAction, tap);
  crossBtnOutlt->addTarget(self, &C::popUpCloseBtnAction, tap);
  termsBtn->addTarget(self, &C::termsBtnAction, tap);
  termsUrlBtn->addTarget(self, &C::termsUrlBtnTapped, tap);
  isHealthyYesBtn->addTarget(self, &C::isHealthyYesBtnAction, tap);
  isHealthyNoBtn->addTarget(self, &C::isHealthyNoBtnAction, tap);
  ageBtn->addTarget(self, &C::ageBtnAction, tap);
  phnFieldBtn->addTarget(self, &C::phnBtnAction, tap);
  logInButton->addTarget(self, &C::backToSignIn, tap);
}

void SignUpViewController::viewDidAppear(bool animated) {
  platform::UIViewController::viewDidAppear(animated);
  scrollView->setDelegate(sharedAs<SignUpViewController>());
  // The slider's range comes from the scroll view's sizes, so it is worked out again on each
  // appearance, when the view has been laid out.
  setupScrollSlider();
}

void SignUpViewController::setupScrollSlider() {
  // A quarter turn makes the horizontal slider upright, with its value growing downwards as the
  // form's offset does. The frame is set after the turn, so it takes the upright strip's size.
  scrollSlider->setTransform(platform::CGAffineTransform::rotation(std::numbers::pi / 2));
  scrollSlider->setFrame({{0, 0}, scrollHidingView->frame().size});
  scrollSlider->setMinimumValue(0);
  // The largest offset the form can rest at. With the layout's sizes and no bottom inset this is
  // 1000 - 844 + 0 = 156, so the thumb reaches the end of its track just as the form reaches its
  // end.
  scrollSlider->setMaximumValue(static_cast<float>(scrollView->contentSize().height - scrollView->bounds().height() +
                                                   scrollView->contentInset.bottom));
}

void SignUpViewController::scrollViewDidScroll(platform::UIScrollView& scrolled) {
  scrollSlider->setValue(static_cast<float>(scrolled.contentOffset().y));
}

void SignUpViewController::nameEditBegin(SkyFloatingLabelTextFieldWithIcon& field) {
  field.setErrorMessage("");
  view()->setNeedsLayout();
}

// A missing text ends the call early and leaves the picker and the old message as they are; an
// empty string goes on to the rules. The error is worked out from the text as typed, before the
// capitalised form is written back.
void SignUpViewController::nameEditEnd(SkyFloatingLabelTextFieldWithIcon& field, bool isFirstName) {
  const auto text = field.text();
  if (!text) return;
  datePickerView->setHidden(true);
  field.setErrorMessage(isFirstName ? SignUpFormRules::firstNameError(*text) : SignUpFormRules::lastNameError(*text));
  field.setText(capitalizingFirstLetter(*text));
}

void SignUpViewController::emailEditBegin() {
  datePickerView->setHidden(true);
  emailTextField->setErrorMessage("");
  view()->setNeedsLayout();
}

void SignUpViewController::emailEditEnd() {
  datePickerView->setHidden(true);
  // Unlike the name checks, which are static, this one runs on the `rules` object, the same one
  // whose flags the sign-up checks read later.
  emailTextField->setErrorMessage(rules.endEmail(fieldText(*emailTextField)));
}

void SignUpViewController::passwordEditBegin() {
  datePickerView->setHidden(true);
  // The flag in `rules` decides whether the pop-up shows, not the views' hidden state, so each
  // start of editing must go through this call exactly once.
  showPasswordPopUp(rules.togglePasswordPopUp());
  passwordTextField->setErrorMessage("");
  view()->setNeedsLayout();
}

void SignUpViewController::passwordEditEnd() {
  datePickerView->setHidden(true);
  passwordTextField->setErrorMessage(rules.endPassword(fieldText(*passwordTextField)));
  view()->setNeedsLayout();
}

void SignUpViewController::popUpCloseBtnAction() {
  rules.closePasswordPopUp();
  showPasswordPopUp(false);
}

void SignUpViewController::viewWillDisappear(bool animated) {
  platform::UIViewController::viewWillDisappear(animated);
  // An open pop-up is a child of the window and would stay over the next screen. Closing it
  // through the button's action updates the flag in `rules` along with the views.
  if (!popUpView->isHidden()) popUpCloseBtnAction();
}

void SignUpViewController::showPasswordPopUp(bool shown) {
  auto window = view()->window();
  // Without a window, or when hiding, the screen's own view is the holder, so the parts come back
  // under it and are released with it.
  auto holder = shown && window ? std::static_pointer_cast<platform::UIView>(window) : view();
  for (const auto& part : {popUpView, popUpInnerView}) {
    // The dimming view is moved before the box, so the box ends up on top of it. A part already
    // under the right holder is left alone.
    if (part->superview() != holder) holder->addSubview(part);
  }
  // The dimming is resized because the window and the screen's view may differ in size; the box
  // keeps the frame it was built with.
  popUpView->setFrame(holder->bounds());
  // The close button is inside popUpInnerView but is listed too: setupUI hid it separately, so
  // showing its parent would not bring it back.
  for (const auto& part :
       std::initializer_list<std::shared_ptr<platform::UIView>>{popUpView, popUpInnerView, crossBtnOutlt}) {
    part->setHidden(!shown);
  }
}

void SignUpViewController::passwordAlertAction() {
  showAlert(
      "Password must be a minimum of 8 characters and should contain at least 1 special character, 1 "
      "lowercase letter and uppercase letter, and 1 number.",
      "", "OK");
}

void SignUpViewController::showHideDropDown() { patientTypeDropDown->show(); }

void SignUpViewController::termsBtnAction() {
  termsBtn->setSelected(!termsBtn->isSelected());
  rules.toggleTerms(termsBtn->isSelected());
  termImgCheck->setImage(platform::UIImage::named(rules.isTermsChecked ? "checkbox_checked" : "checkbox"));
}

void SignUpViewController::termsUrlBtnTapped() { platform::UIApplication::shared().open(AppConfig::shared().termsURL); }

void SignUpViewController::isHealthyYesBtnAction() {
  rules.isHealthSelected = 1;
  updateHealthImages();
}

void SignUpViewController::isHealthyNoBtnAction() {
  rules.isHealthSelected = 0;
  updateHealthImages();
}

// Both pictures are redrawn from the one value, so Yes and No cannot be ticked together: 1 ticks
// Yes and clears No, 0 does the reverse.
void SignUpViewController::updateHealthImages() {
  const auto image = [](bool checked) { return platform::UIImage::named(checked ? "checkbox_checked" : "checkbox"); };
  healthYesImg->setImage(image(rules.isHealthSelected == 1));
  healthNoImg->setImage(image(rules.isHealthSelected == 0));
}

void SignUpViewController::backToSignIn() {
  // Without a navigation controller the tap does nothing.
  if (auto navigation = navigationController()) navigation->popViewController(true);
}

// Passes on all the form's text fields, the two placeholder fields and the six parts included. The
// chosen condition and the health answer are not among them. A registration whose fate is unknown
// is reported as maybe saved, so it is not presented as surely lost.
std::vector<UnsentThing> SignUpViewController::unsentThings() const {
  return typedOnTheWayIn({firstNameTextField, lastNameTextField, emailTextField, ageTextField, phoneNumberTextField,
                          passwordTextField, yearField, dayField, monthField, phnNumField, extNumbField,
                          countryCodeField},
                         registrationThing(registrationInDoubt_ ? SendOutcome::maybeSaved : SendOutcome::notSaved));
}

UnsentThing SignUpViewController::registrationThing(SendOutcome outcome) const {
  return {"registration details", std::nullopt, outcome, true};
}

}  // namespace app
