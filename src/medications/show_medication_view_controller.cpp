/*
 * Shows one medication read-only and, after Edit, lets an end date be picked and saved.
 * `currentArrData` supplies the texts and the ids; it has to be set before the view loads, because
 * the picker's earliest date is taken from it just once. `doneAction` turns the pick into a
 * millisecond string, which passes through `saveBtnAction` and `updateEndDate` to `postEndDate`.
 * The submission key and `sent` tie repeated attempts together, and `readOfEndDate` checks the
 * server's list both before a repeat and after a lost reply, so a date already stored is not sent
 * again.
 */
#include "src/medications/show_medication_view_controller.h"

#include <algorithm>

#include "platform/foundation/log.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "src/base/alerts.h"
#include "src/base/date_helpers.h"
#include "src/base/loading_indicator.h"
#include "src/base/navigation_flags.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"
#include "src/components/screen_header.h"
#include "src/base/screen_routing.h"
#include "src/base/styling.h"
#include "src/medications/medication_title.h"
#include "src/base/milliseconds.h"
#include "src/network/data_view_model.h"
#include "src/network/reply_texts.h"
#include "src/components/screen_request.h"
#include "src/components/submit_in_doubt.h"
#include "src/base/session_store.h"
#include "src/medications/medicine_end_date.h"

namespace app {

using platform::CGRect;
using platform::UIColor;

namespace {

// What the screen tells where a read shows the end date sent stored.
constexpr const char* endDateSavedText = "Medication end date updated successfully";

// Disabled, so the field shows its text but cannot take focus or be edited.
std::shared_ptr<platform::UITextField> makeReadOnlyField(CGRect frame, const std::string& identifier) {
  auto field = makeEntryField(frame, identifier);
  field->setEnabled(false);
  return field;
}

}  // namespace

// Only a missing list gives the fixed text. An empty list gives an empty string, and an entry
// without a name still takes up a line: "Zinc" and a null entry become "Zinc", a line break and a
// second line break.
std::string supplementsText(const std::optional<std::vector<std::optional<std::string>>>& supplements) {
  if (!supplements) return "No Supplements";
  std::string text;
  for (const auto& supplement : *supplements) text += supplement.value_or("") + "\n";
  return text;
}

void ShowMedicationViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  setView(root);
  bgView = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  bgView->setBackgroundColor(appOffWhite());
  auto header = makeScreenHeader("Medication", "titleLbl", HeaderBell::shown);
  backBtn = header.backButton;
  titleLbl = header.title;
  notificationBtn = header.notificationButton;
  medImgView = std::make_shared<platform::UIView>(CGRect{24, 112, 48, 48});
  medImg = std::make_shared<platform::UIImageView>(CGRect{0, 0, 48, 48});
  medImgView->addSubview(medImg);
  medicineNameLbl = makeLabel(CGRect{84, 110, 200, 52}, "", "medicineNameLbl");
  editBtn = makeButton(CGRect{296, 118, 70, 36}, "Edit", "editBtn");
  condLbl = makeLabel(CGRect{24, 174, 342, 20}, "Condition", "condLbl");
  condField = makeReadOnlyField(CGRect{24, 196, 342, 34}, "condField");
  freLbl = makeLabel(CGRect{24, 240, 342, 20}, "Frequency", "freLbl");
  freqField = makeReadOnlyField(CGRect{24, 262, 342, 34}, "freqField");
  startDateLbl = makeLabel(CGRect{24, 306, 342, 20}, "Start date", "startDateLbl");
  startDateField = makeReadOnlyField(CGRect{24, 328, 342, 34}, "startDateField");
  endDateLbl = makeLabel(CGRect{24, 372, 342, 20}, "End date", "endDateLbl");
  selendDateLbl = makeLabel(CGRect{24, 396, 200, 34}, "", "selendDateLbl");
  selectEndDateBtn = makeButton(CGRect{236, 396, 130, 34}, "Select date", "selectEndDateBtn");
  nameOfSuppLbl = makeLabel(CGRect{24, 444, 342, 20}, "Supplements", "nameOfSuppLbl");
  supplementsTextView = std::make_shared<platform::UITextView>(CGRect{24, 468, 342, 120});
  supplementsTextView->isEditable = false;
  supplementsTextView->setAccessibilityIdentifier("supplementsTextView");
  saveBtn = makeButton(CGRect{24, 620, 342, 52}, "Save", "saveBtn");
  datePickerView = std::make_shared<platform::UIView>(CGRect{0, 520, 390, 324});
  datePickerView->setBackgroundColor(UIColor::white());
  datePicker = std::make_shared<platform::UIDatePicker>(CGRect{35, 50, 320, 216});
  datePicker->setAccessibilityIdentifier("datePicker");
  cancelBtn = makeButton(CGRect{16, 8, 90, 34}, "Cancel", "cancelBtn");
  doneBtn = makeButton(CGRect{284, 8, 90, 34}, "Done", "doneBtn");
  for (const auto& button : {cancelBtn, doneBtn}) button->setTitleColor(appCyan(), platform::UIControlStateNormal);
  datePickerView->addSubview(cancelBtn);
  datePickerView->addSubview(doneBtn);
  datePickerView->addSubview(datePicker);
  // Order is depth: `bgView` goes first to lie beneath everything, and `datePickerView` goes last
  // because its panel, from 520 to 844, has to cover the Save button at 620.
  for (const std::shared_ptr<platform::UIView>& child : std::initializer_list<std::shared_ptr<platform::UIView>>{
           bgView, header.view, medImgView, medicineNameLbl, editBtn, condLbl, condField, freLbl, freqField,
           startDateLbl, startDateField, endDateLbl, selendDateLbl, selectEndDateBtn, nameOfSuppLbl,
           supplementsTextView, saveBtn, datePickerView}) {
    root->addSubview(child);
  }
}

void ShowMedicationViewController::viewDidLoad() {
  platform::UIViewController::viewDidLoad();
  setUpView();
  auto self = sharedAs<ShowMedicationViewController>();
  const auto tap = platform::UIControlEventTouchUpInside;
  editBtn->addTarget(self, &ShowMedicationViewController::editBtnAction, tap);
  selectEndDateBtn->addTarget(self, &ShowMedicationViewController::openDatePicker, tap);
  cancelBtn->addTarget(self, &ShowMedicationViewController::cancelBtnAction, tap);
  doneBtn->addTarget(self, &ShowMedicationViewController::doneAction, tap);
  saveBtn->addTarget(self, &ShowMedicationViewController::saveBtnAction, tap);
  backBtn->addTarget(self, &ShowMedicationViewController::backBtnAction, tap);
  notificationBtn->addTarget(self, &ShowMedicationViewController::notificationBtnAction, tap);
}

// Refills the texts on each appearance from `currentArrData`; nothing is fetched here.
void ShowMedicationViewController::viewWillAppear(bool animated) {
  platform::UIViewController::viewWillAppear(animated);
  showMedication();
}

void ShowMedicationViewController::setUpView() {
  if (auto tabs = tabBarController()) tabs->tabBar().setHidden(true);
  // Together with the hidden Save button below, this is the read-only state that `editBtnAction`
  // lifts.
  selectEndDateBtn->setEnabled(false);
  // The latest date is the moment of loading, so an end date in the future cannot be picked.
  datePicker->setMaximumDate(platform::Date::now());
  // A medication cannot end before it started.
  if (currentArrData && currentArrData->startDate) {
    datePicker->setMinimumDate(dateOfMilliseconds(*currentArrData->startDate));
  }
  datePickerView->setHidden(true);
  for (const auto& field : {condField, freqField, startDateField}) field->setFont(screenFont("Roboto-Regular", 17));
  selendDateLbl->setFont(screenFont("Roboto-Regular", 14));
  selendDateLbl->setTextColor(appNavy());
  selendDateLbl->layer()->cornerRadius = 3;
  selendDateLbl->layer()->masksToBounds = true;
  selendDateLbl->setBackgroundColor(appLightGray());
  for (const auto& caption : {startDateLbl, endDateLbl, condLbl, freLbl, nameOfSuppLbl}) {
    caption->setFont(screenFont("Roboto-Regular", 14));
    caption->setTextColor(appNavy());
  }
  supplementsTextView->setFont(screenFont("Roboto-Regular", 17));
  supplementsTextView->textColor = appNavy();
  setBlackBorder(*supplementsTextView, 5);
  saveBtn->setHidden(true);
  styleButton(*saveBtn, 26, appCyan(), UIColor::white());
  titleLbl->setFont(screenFont("Roboto-Bold", 20));
  titleLbl->setTextColor(UIColor::white());
  selectEndDateBtn->setTitleColor(appCyan(), platform::UIControlStateNormal);
  editBtn->setTitleColor(appCyan(), platform::UIControlStateNormal);
}

void ShowMedicationViewController::showMedication() {
  // Without a medication the fields keep what they had. A medication lacking a start date or
  // frequency shows an empty field instead.
  if (!currentArrData) return;
  const Archived& entry = *currentArrData;
  condField->setText(entry.condition);
  freqField->setText(entry.frequency.value_or(""));
  medicineNameLbl->setAttributedText(medicationTitle(entry));
  supplementsTextView->setText(supplementsText(entry.supplements));
  startDateField->setText(entry.startDate ? dateToString(dateOfMilliseconds(*entry.startDate), "MM/dd/yyyy") : "");
}

void ShowMedicationViewController::editBtnAction() {
  saveBtn->setHidden(false);
  selectEndDateBtn->setEnabled(true);
}

void ShowMedicationViewController::openDatePicker() {
  datePickerView->setHidden(false);
  datePicker->datePickerMode = platform::UIDatePicker::Mode::date;
}

// Hides the panel and nothing else: a date confirmed earlier stays in `editedEndDate` and can
// still be saved.
void ShowMedicationViewController::cancelBtnAction() { datePickerView->setHidden(true); }

void ShowMedicationViewController::doneAction() {
  const platform::Date picked = datePicker->date();
  selendDateLbl->setText(dateToString(picked, "MMM d,yyyy"));
  // This string is both what is sent and what a later read is compared with; the label's text is
  // for display. Midnight UTC on January 5, 2024 becomes "1704412800000".
  editedEndDate = std::to_string(epochMilliseconds(picked));
  datePickerView->setHidden(true);
}

std::vector<UnsentThing> ShowMedicationViewController::unsentThings() const {
  if (editedEndDate.empty()) return {};
  // A confirmed date is listed whatever became of it; the outcome looked up in `sent` says how far
  // it got.
  return {endDateNamed(sent.outcome(editedEndDate))};
}

UnsentThing ShowMedicationViewController::endDateNamed(SendOutcome outcome) const {
  const auto medicine = currentArrData ? currentArrData->medicineName : std::nullopt;
  // A name made of spaces, tabs or line breaks counts as none, so the wording falls back to "end
  // date" without a dangling "for".
  const bool named = medicine && medicine->find_first_not_of(" \t\n") != std::string::npos;
  return {named ? "end date for" : "end date", medicine, outcome};
}

void ShowMedicationViewController::saveBtnAction() {
  // Save can be tapped after Edit with no date confirmed yet, so the empty string is stopped here
  // before it can reach a request.
  if (editedEndDate.empty()) return showAlert("Please select an end date", "", "OK");
  updateEndDate(editedEndDate);
}

// The medicine's end date is one thing: another date chosen after a lost reply, here or after
// coming back, is the same thing. Before it goes again the screen reads the participant's
// medicines: the date sent stored, it is told saved where the date is the same, else the new date
// goes as an edit of the medicine as read; not stored, the date goes under the same key; the read
// failing too, nothing goes.
void ShowMedicationViewController::updateEndDate(const std::string& endDate) {
  const auto key = endDateKey();
  // The date this screen sent last; from an earlier screen or before a restart, the date now.
  const std::string sentDate = sent.latest().empty() ? endDate : sent.latest();
  // The first callback posts the date; the second runs where the read shows `sentDate` stored; the
  // third tells that the outcome is still unknown and posts nothing.
  askBeforeSending<ShowMedicationViewController, MedicationDataModel>(
      sharedAs<ShowMedicationViewController>(), key, readOfEndDate(sentDate),
      [endDate, key](ShowMedicationViewController& screen) { screen.postEndDate(endDate, key); },
      [endDate, sentDate, key](ShowMedicationViewController& screen) {
        // Say the 3rd was sent and its reply lost, and the 5th is now chosen: finding the 3rd
        // stored does not settle the 5th, so it is posted. Had the 3rd been chosen again, nothing
        // would need to go out.
        if (endDate != sentDate) return screen.postEndDate(endDate, key);
        // Sent from an earlier screen: this one records it as its own, so what it names unsent
        // agrees with what it tells.
        screen.sent.leaving(key, sentDate);
        screen.showSuccessAlert(endDateSavedText);
      },
      [](ShowMedicationViewController& screen) { showInDoubtAlert(screen); });
}

// Built from the operation and the two ids, with 0 for a missing one: medicine 12 without a
// supplement gives "UpdateMedication", "12", "0". The date is left out on purpose of identity, so
// choosing another date still means the same thing to `ThingKeys`.
std::shared_ptr<SubmissionKey> ShowMedicationViewController::endDateKey() const {
  const Archived entry = currentArrData.value_or(Archived{});
  return ThingKeys::of({"UpdateMedication", std::to_string(entry.id.value_or(0)),
                        std::to_string(entry.supplementId.value_or(0))});
}

void ShowMedicationViewController::postEndDate(const std::string& endDate, const std::shared_ptr<SubmissionKey>& key) {
  const Archived entry = currentArrData.value_or(Archived{});
  const std::string medicationId = std::to_string(entry.id.value_or(0));
  const std::string supplementId = std::to_string(entry.supplementId.value_or(0));
  // Recorded before the request starts. If it waited for the reply, a lost reply would leave
  // `sent.latest()` without this date, and the next attempt would look for the wrong one.
  sent.leaving(key, endDate);
  // Named before it goes: a program ended with it in doubt is followed by a start that says which.
  ThingKeys::nameWhileInDoubt(key, endDateNamed(SendOutcome::maybeSaved));
  requestForScreen(
      sharedAs<ShowMedicationViewController>(),
      WebApiType::UpdateMedication(medicineEndDateParameters(medicationId, endDate, supplementId)),
      &DataViewModel::decodeMedicationUpdateReply,
      [](ShowMedicationViewController& screen, ForgotPassModel reply) {
        // A reply can arrive and still refuse: with `isSuccess` false the login alert appears and
        // the screen stays open with the date kept.
        if (reply.data.isSuccess) return screen.showSuccessAlert(reply.data.responseMessage);
        showAlert("Please login again", "", "OK");
      },
      [endDate, key](ShowMedicationViewController& screen, const RequestFailure& failure) {
        // A stated failure is a definite answer, so its text is shown and no read follows.
        if (failure.stated) return showAlert(failure.text, "", "OK");
        // No reply: the date may be stored, and the medicine read tells.
        tellSubmitInDoubt<ShowMedicationViewController, MedicationDataModel>(
            screen.sharedAs<ShowMedicationViewController>(), key, screen.readOfEndDate(endDate),
            [](ShowMedicationViewController& alive) { alive.showSuccessAlert(endDateSavedText); });
      },
      {.send = RouterSend::jsonPassingErrorData, .offlineTitle = std::nullopt, .submission = key});
}

ReadBackRequest<ShowMedicationViewController, MedicationDataModel> ShowMedicationViewController::readOfEndDate(
    const std::string& endDate) {
  // Taken by value into the check below, so the answer is judged for the medicine the read was
  // made for, even if `currentArrData` changes meanwhile.
  const std::int64_t medicationId = currentArrData.value_or(Archived{}).id.value_or(0);
  return {.read = routerStart(WebApiType::GetTakenMedication({{"studyId", storedStudyId().value_or("")}}),
                              RouterSend::jsonPassingErrorData),
          .decode = [](const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
                       const ModelCallback<MedicationDataModel>& callback) {
            DataViewModel::decodeTakenMedication(body, failure, callback);
          },
          .shows = [medicationId, endDate](ShowMedicationViewController&, const MedicationDataModel& taken) {
            const auto ended = [&](const Archived& medicine) {
              // The match is exact to the millisecond: "1704412800000" does not match a stored
              // 1704412800001. A listed medicine without an id or without an end date does not
              // match either.
              return medicine.id == medicationId && medicine.endDate && std::to_string(*medicine.endDate) == endDate;
            };
            // Both lists are searched, so the date is found whether the server files the medicine
            // under archived or current.
            return HeldThere{.recordHeld = std::any_of(taken.data.archived.begin(), taken.data.archived.end(), ended) ||
                                           std::any_of(taken.data.current.begin(), taken.data.current.end(), ended)};
          }};
}

// Leaves the screen when OK is tapped, not when the alert appears. The action holds the screen
// weakly and does nothing if it has already gone.
void ShowMedicationViewController::showSuccessAlert(const std::string& title) {
  std::weak_ptr<ShowMedicationViewController> weak = sharedAs<ShowMedicationViewController>();
  showAlertWithAction(title, "", "OK", [weak] {
    auto self = weak.lock();
    if (!self) return;
    isFromSideMenu = false;
    if (auto navigation = self->navigationController()) navigation->popViewController(true);
  });
}

void ShowMedicationViewController::backBtnAction() {
  // Cleared before the pop, as in the alert's OK action, so both ways out leave the shared flag
  // false for the screen underneath.
  isFromSideMenu = false;
  if (auto navigation = navigationController()) navigation->popViewController(true);
}

void ShowMedicationViewController::notificationBtnAction() {
  pushScene(*this, "Main", "NotificationsViewController");
}

}  // namespace app
