/*
 * Runs the add-medicine form from layout to finished record. loadView builds the controls at fixed
 * frames, viewDidLoad styles them and connects the buttons, and the date panel opens and closes
 * over the lower part of the form. Submitting gathers the texts, checks them and builds a record
 * that stays in this object. The date exists twice: as display text in dateAminField, and in the
 * record's format in medicineStartDate, which is the one that enters the record.
 */
#include "src/medications/add_medicine_view_controller.h"

#include "platform/ui/layout_constraint.h"
#include "platform/foundation/log.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "src/base/alerts.h"
#include "src/base/date_helpers.h"
#include "src/base/navigation_flags.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"
#include "src/components/screen_header.h"
#include "src/base/screen_routing.h"
#include "src/base/session_store.h"
#include "src/base/styling.h"
#include "src/components/keyboard_listener.h"
#include "src/medications/add_medicine_form.h"

namespace app {

using platform::CGRect;
using platform::UIColor;

namespace {

// For display only: the record's date is formatted from the picked date itself and is not parsed
// back from this text.
constexpr const char* shownDatePattern = "MM/dd/yyyy HH:mm a";

std::shared_ptr<platform::UITextField> makeFormField(CGRect frame, const std::string& identifier) {
  auto field = makeEntryField(frame, identifier);
  field->borderStyle = platform::UITextBorderStyle::roundedRect;
  return field;
}

}  // namespace

// Creates each control that setUpView and viewDidLoad use without a null check, so a control added
// there must be created here first.
void AddMedicineViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  setView(root);
  bgView = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  bgView->setBackgroundColor(appOffWhite());
  auto header = makeScreenHeader("", "titleLbl", HeaderBell::shown);
  backBtn = header.backButton;
  titleLbl = header.title;
  notificationBtn = header.notificationButton;
  medicineNameLbl = makeLabel(CGRect{24, 110, 342, 24}, "Medicine name", "medicineNameLbl");
  medicineField = makeFormField(CGRect{24, 136, 342, 34}, "medicineField");
  dosageLbl = makeLabel(CGRect{24, 178, 342, 24}, "Dosage", "dosageLbl");
  dosageField = makeFormField(CGRect{24, 204, 342, 34}, "dosageField");
  programLbl = makeLabel(CGRect{24, 246, 342, 24}, "Total course duration", "programLbl");
  programField = makeFormField(CGRect{24, 272, 342, 34}, "programField");
  dateAdminLbl = makeLabel(CGRect{24, 314, 342, 24}, "Date administered", "dateAdminLbl");
  dateAminField = makeFormField(CGRect{24, 340, 250, 34}, "dateAminField");
  dateBtn = makeButton(CGRect{284, 340, 82, 34}, "Pick", "dateBtn");
  affecedAreaLbl = makeLabel(CGRect{24, 382, 342, 24}, "Affected area", "affecedAreaLbl");
  affectedAreaField = makeFormField(CGRect{24, 408, 342, 34}, "affectedAreaField");
  // The label and field inside use this view's own coordinates: the field's y of 26 lies at 450 +
  // 26 = 476 on the screen and ends at 510, above the submit button at 540.
  addDescView = std::make_shared<platform::UIView>(CGRect{24, 450, 342, 64});
  issueLabel = makeLabel(CGRect{0, 0, 342, 24}, "Issues or side effects", "issueLabel");
  descTextField = makeFormField(CGRect{0, 26, 342, 34}, "descTextField");
  addDescView->addSubview(issueLabel);
  addDescView->addSubview(descTextField);
  // Starts at the same place as addDescView but with no height; setUpView hides it and shows
  // addDescView, so the two do not compete for the space.
  issuTexView = std::make_shared<platform::UITextView>(CGRect{24, 450, 342, 0});
  // A fixed height: there is no second view to relate to, so the constant alone is the value.
  // Keeping the constraint in a field lets setUpView set that constant later.
  textViewHeight = platform::NSLayoutConstraint::make(issuTexView, platform::NSLayoutConstraint::Attribute::height,
                                                      platform::NSLayoutConstraint::Relation::equal, nullptr,
                                                      platform::NSLayoutConstraint::Attribute::notAnAttribute, 1, 0);
  submitBtn = makeButton(CGRect{24, 540, 342, 52}, "Submit", "submitBtn");
  // Reaches exactly to the bottom of the root view, 560 + 284 = 844, and covers part of the submit
  // button while it is open.
  datePickerView = std::make_shared<platform::UIView>(CGRect{0, 560, 390, 284});
  datePickerView->setBackgroundColor(UIColor::white());
  medicineDatePicker = std::make_shared<platform::UIDatePicker>(CGRect{35, 50, 320, 216});
  medicineDatePicker->setAccessibilityIdentifier("medicineDatePicker");
  cancelBtn = makeButton(CGRect{16, 8, 90, 34}, "Cancel", "cancelBtn");
  doneBtn = makeButton(CGRect{284, 8, 90, 34}, "Done", "doneBtn");
  for (const auto& button : {cancelBtn, doneBtn, dateBtn}) {
    button->setTitleColor(appCyan(), platform::UIControlStateNormal);
  }
  datePickerView->addSubview(cancelBtn);
  datePickerView->addSubview(doneBtn);
  datePickerView->addSubview(medicineDatePicker);
  // The order is the stacking order: bgView first, behind the form, and datePickerView last, so
  // that the open panel lies above the fields and the submit button.
  for (const std::shared_ptr<platform::UIView>& child : std::initializer_list<std::shared_ptr<platform::UIView>>{
           bgView, header.view, medicineNameLbl, medicineField, dosageLbl, dosageField, programLbl, programField,
           dateAdminLbl, dateAminField, dateBtn, affecedAreaLbl, affectedAreaField, addDescView, issuTexView,
           submitBtn, datePickerView}) {
    root->addSubview(child);
  }
}

void AddMedicineViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // Styling comes before the buttons are connected, and it also hides the date panel, so the form
  // starts with the panel closed.
  setUpView();
  auto self = sharedAs<AddMedicineViewController>();
  const auto tap = platform::UIControlEventTouchUpInside;
  dateBtn->addTarget(self, &AddMedicineViewController::dateBtnAction, tap);
  doneBtn->addTarget(self, &AddMedicineViewController::doneAction, tap);
  cancelBtn->addTarget(self, &AddMedicineViewController::cancelBtnAction, tap);
  submitBtn->addTarget(self, &AddMedicineViewController::addMedicineBtnAction, tap);
  backBtn->addTarget(self, &AddMedicineViewController::backBtnAction, tap);
  notificationBtn->addTarget(self, &AddMedicineViewController::notificationBtnAction, tap);
}

void AddMedicineViewController::setUpView() {
  if (auto tabs = tabBarController()) tabs->tabBar().setHidden(true);
  // Fills in the present time so that the date entry is not empty. medicineStartDate stays empty
  // at this point, which is how the other methods tell a chosen date from this default.
  dateAminField->setText(dateToString(platform::Date::now(), shownDatePattern));
  // Stops the picker at the moment the form was loaded, so a future date cannot be chosen.
  medicineDatePicker->setMaximumDate(platform::Date::now());
  datePickerView->setHidden(true);
  styleButton(*submitBtn, 26, appCyan(), UIColor::white());
  submitBtn->titleLabel()->setFont(screenFont("Roboto-Bold", 20));
  titleLbl->setFont(screenFont("Roboto-Medium", 18));
  titleLbl->setTextColor(UIColor::white());
  for (const auto& label : {medicineNameLbl, dosageLbl, programLbl, dateAdminLbl, affecedAreaLbl, issueLabel}) {
    label->setFont(screenFont("Roboto-Medium", 18));
    label->setTextColor(appNavy());
  }
  for (const auto& field : {medicineField, dosageField, programField, dateAminField, affectedAreaField, descTextField}) {
    field->setFont(screenFont("Roboto-Regular", 14));
  }
  issuTexView->setFont(screenFont("Roboto-Regular", 14));
  issuTexView->textColor = appNavy();
  dateAminField->setEnabled(true);
  textViewHeight->setConstant(0);
  addDescView->setHidden(false);
  issuTexView->setHidden(true);
  titleLbl->setText("Add Medicine");
}

void AddMedicineViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // The callback holds only a weak pointer, so the registration does not keep the screen alive; if
  // the screen is gone, the callback does nothing.
  std::weak_ptr<AddMedicineViewController> weak = sharedAs<AddMedicineViewController>();
  keyboardObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
      std::string(keyboardWillShowNotification), nullptr, [weak](const platform::Notification&) {
        if (auto self = weak.lock()) self->keyboardWillAppear();
      });
}

void AddMedicineViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  // Pairs with the registration in viewWillAppear: the token is given up here and a new one is
  // taken the next time the screen appears.
  keyboardObserver_.reset();
}

// The keyboard and the date panel both use the bottom of the screen, so the panel gives way.
// dateBtnAction does the reverse.
void AddMedicineViewController::keyboardWillAppear() { datePickerView->setHidden(true); }

void AddMedicineViewController::dateBtnAction() {
  // Ends editing first, so that the keyboard leaves before the panel takes its place.
  view()->endEditing(true);
  datePickerView->setHidden(false);
}

void AddMedicineViewController::doneAction() {
  // Read once and used for both texts, so the date shown and the date recorded come from the same
  // pick.
  const platform::Date picked = medicineDatePicker->date();
  dateAminField->setText(dateToString(picked, shownDatePattern));
  datePickerView->setHidden(true);
  medicineStartDate = recordDate(picked);
}

// Leaves the field and medicineStartDate alone, so a date confirmed earlier with Done stays in
// force.
void AddMedicineViewController::cancelBtnAction() { datePickerView->setHidden(true); }

void AddMedicineViewController::addMedicineBtnAction() {
  // The values are matched to the members of MedicineEntries by position. All six are strings, so
  // a swapped pair would still compile and put, say, the dosage under the medicine's name. A field
  // without text counts as empty and is caught by the next check.
  const MedicineEntries entries{medicineField->text().value_or(""),      dosageField->text().value_or(""),
                                programField->text().value_or(""),       dateAminField->text().value_or(""),
                                affectedAreaField->text().value_or(""), descTextField->text().value_or("")};
  if (auto missing = missingMedicineEntry(entries)) return showAlert(*missing, "", "OK");
  auto patientId = storedUserId();
  // The record needs a patient id, so without a stored one the method ends before a date is set or
  // a record built.
  if (!patientId) return;
  // Reached when no date was confirmed with Done: the text filled in by setUpView passes the check
  // for empty entries, but there is no record date yet.
  if (medicineStartDate.empty()) medicineStartDate = recordDateInPacificTime(platform::Date::now());
  saveMedicine(medicineRecord(entries, medicineStartDate, *patientId));
}

void AddMedicineViewController::saveMedicine(const std::map<std::string, std::string>& record) {
  // Nothing is sent from here; the record stays with the screen and only its size is logged.
  platform::Log::debug("Medicine record built with " + std::to_string(record.size()) + " fields");
  // Replaces the record of an earlier submission; only the latest is kept.
  savedRecord = record;
}

std::vector<UnsentThing> AddMedicineViewController::unsentThings() const {
  // dateAminField is left out on purpose: setUpView fills it, so counting it would make an
  // untouched form look entered. A date confirmed with Done counts through medicineStartDate
  // instead.
  const bool entered =
      !medicineStartDate.empty() ||
      holdsTypedText({medicineField, dosageField, programField, affectedAreaField, descTextField});
  if (!entered) return {};
  // The medicine field may still be empty here, for example when only a dosage was typed.
  return {{"medicine", medicineField->text()}};
}

void AddMedicineViewController::backBtnAction() {
  if (auto navigation = navigationController()) navigation->popViewController(true);
}

void AddMedicineViewController::notificationBtnAction() {
  // Set before the push, so the flag is already in place when the notifications screen loads.
  isFromSideMenu = true;
  pushScene(*this, "Main", "NotificationsViewController");
}

}  // namespace app
