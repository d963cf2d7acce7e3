/*
 * Records one dose of the study drug, or shows a recorded one with its inputs locked. The pickers
 * and shortcuts write into the form object, which checks the entry and makes the request body; the
 * fields only display it. A submit goes out under a key made from the log entry's id. When no
 * clear answer comes back, the drug log is read and compared with the body that was sent, so the
 * participant learns whether the dose is held before it could be sent twice.
 */
#include "src/medications/save_drug_log_view_controller.h"

#include <algorithm>

#include "platform/foundation/log.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "src/base/alerts.h"
#include "src/base/date_helpers.h"
#include "src/base/html_text.h"
#include "src/base/loading_indicator.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"
#include "src/components/screen_header.h"
#include "src/base/session_store.h"
#include "src/base/styling.h"
#include "src/base/milliseconds.h"
#include "src/network/data_view_model.h"
#include "src/network/reply_texts.h"
#include "src/components/screen_request.h"
#include "src/components/submit_in_doubt.h"
#include "src/network/records/study_drug_log_listing_model.h"

namespace app {

using platform::CGRect;
using platform::UIColor;
using Mode = platform::UIDatePicker::Mode;

namespace {

// What the dose is told when the drug log, read after a Submit whose reply never came, holds it.
constexpr const char* doseReadBackSaved = "Your dose is recorded in the study drug log.";

// A line under the field in place of its border.
void addBottomLine(platform::UITextField& field) {
  // The line takes its place from the field's frame at this moment: a field 36 high gets it at 35,
  // 0.8 thick. It does not follow later changes of the frame, so the field must have its final
  // size before this call.
  field.borderStyle = platform::UITextBorderStyle::none;
  auto line = std::make_shared<platform::CALayer>();
  line->frame = CGRect{0, field.frame().size.height - 1, field.frame().size.width, 0.8};
  line->backgroundColor = appNavy();
  field.layer()->addSublayer(line);
}

}  // namespace

// Absent numbers are written as 0, and an absent start date is formatted as the zero point of the
// millisecond count, so the text can be built from an empty entry as well.
std::string drugLogInstructionHTML(const StudyDrugLogData& entry) {
  return std::string("<p style=\"") + "font-family:Roboto-regular;color:#131B34;font-size:18px;\"" +
         "> Please take Kit Number <b>" + std::to_string(entry.kitNo.value_or(0)) + "</b> <br/> on <b> " +
         formatMilliseconds(entry.startDate.value_or(0), "dd MMM, yyyy") + " </b> for your week " +
         std::to_string(entry.week.value_or(0));
}

void SaveDrugLogViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  root->setBackgroundColor(appOffWhite());
  setView(root);
  auto header = makeScreenHeader("Study Drug Dose", "headingLbl", HeaderBell::none);
  backButton = header.backButton;
  dateTitleLabel = makeLabel(CGRect{24, 112, 160, 24}, "Scheduled on", "dateTitleLabel");
  dateValueLabel = makeLabel(CGRect{190, 112, 176, 24}, "", "dateValueLabel");
  kitNumberLabel = makeLabel(CGRect{24, 142, 342, 72}, "", "kitNumberLabel");
  locationTitle = makeLabel(CGRect{24, 224, 342, 24}, "Location", "locationTitle");
  locationField = makeEntryField(CGRect{24, 250, 342, 36}, "locationField");
  dateTitle = makeLabel(CGRect{24, 298, 342, 24}, "Date taken", "dateTitle");
  dateField = makeEntryField(CGRect{24, 324, 190, 36}, "dateField");
  todayButton = makeButton(CGRect{224, 324, 80, 36}, "Today", "todayButton");
  datePickerButton = makeButton(CGRect{314, 324, 52, 36}, "", "datePickerButton");
  timeTitle = makeLabel(CGRect{24, 372, 342, 24}, "Time taken", "timeTitle");
  timeField = makeEntryField(CGRect{24, 398, 190, 36}, "timeField");
  nowButton = makeButton(CGRect{224, 398, 80, 36}, "Now", "nowButton");
  timePickerButton = makeButton(CGRect{314, 398, 52, 36}, "", "timePickerButton");
  commentsTitle = makeLabel(CGRect{24, 446, 342, 24}, "Comments", "commentsTitle");
  commentsTextView = std::make_shared<platform::UITextView>(CGRect{24, 472, 342, 110});
  commentsTextView->setAccessibilityIdentifier("commentsTextView");
  submitButton = makeButton(CGRect{24, 606, 342, 52}, "Submit", "submitButton");
  // The date and time come from the pickers and the shortcuts only.
  dateField->setEnabled(false);
  // Disabling the fields keeps their text in step with the form, which holds the values that are
  // really sent.
  timeField->setEnabled(false);
  for (const std::shared_ptr<platform::UIView>& child : std::initializer_list<std::shared_ptr<platform::UIView>>{
           header.view, dateTitleLabel, dateValueLabel, kitNumberLabel, locationTitle, locationField, dateTitle,
           dateField, todayButton, datePickerButton, timeTitle, timeField, nowButton, timePickerButton,
           commentsTitle, commentsTextView, submitButton}) {
    root->addSubview(child);
  }
}

void SaveDrugLogViewController::viewDidLoad() {
  platform::UIViewController::viewDidLoad();
  // The styling comes before the entry is shown: setUpView adds the picker captions and colours,
  // and showing a recorded dose then greys those same captions. In the other order the grey would
  // be painted over.
  setUpView();
  showSelectedDrugLog();
  auto self = sharedAs<SaveDrugLogViewController>();
  const auto tap = platform::UIControlEventTouchUpInside;
  todayButton->addTarget(self, &SaveDrugLogViewController::todayAction, tap);
  nowButton->addTarget(self, &SaveDrugLogViewController::nowAction, tap);
  datePickerButton->addTarget(self, &SaveDrugLogViewController::datePickerShowingAction, tap);
  timePickerButton->addTarget(self, &SaveDrugLogViewController::timePickerShowingAction, tap);
  submitButton->addTarget(self, &SaveDrugLogViewController::submitAction, tap);
  backButton->addTarget(self, &SaveDrugLogViewController::backAction, tap);
}

void SaveDrugLogViewController::setUpView() {
  for (const auto& caption : {dateTitle, timeTitle, commentsTitle, locationTitle, dateTitleLabel}) {
    caption->setFont(screenFont("Roboto-Regular", 18));
    caption->setTextColor(appNavy());
  }
  dateValueLabel->setFont(screenFont("Roboto-Bold", 18));
  dateValueLabel->setTextColor(appNavy());
  for (const auto& field : {locationField, dateField, timeField}) {
    field->setFont(screenFont("Roboto-Regular", 17));
    addBottomLine(*field);
  }
  // The picker buttons carry no title; a caption inside tells what they open.
  for (const auto& button : {datePickerButton, timePickerButton}) {
    button->setTitle("", platform::UIControlStateNormal);
    setBorder(*button, 5, appNavy(), 1);
    auto caption = makeLabel(CGRect{0, 0, button->frame().size.width, button->frame().size.height}, "Pick",
                             button->accessibilityIdentifier().value_or("") + "Caption");
    caption->setTextAlignment(platform::NSTextAlignment::center);
    caption->setTextColor(appNavy());
    caption->setFont(screenFont("Roboto-Regular", 15));
    // The caption covers the whole button, so it must let touches through or the button would not
    // get the tap.
    caption->setUserInteractionEnabled(false);
    button->addSubview(caption);
  }
  for (const auto& button : {todayButton, nowButton}) button->setTitleColor(appCyan(), platform::UIControlStateNormal);
  commentsTextView->setFont(screenFont("Roboto-Regular", 17));
  commentsTextView->textColor = appNavy();
  commentsTextView->layer()->borderColor = appNavy();
  commentsTextView->layer()->borderWidth = 1;
  commentsTextView->layer()->cornerRadius = 5;
  styleButton(*submitButton, 26, appCyan(), UIColor::white());
}

// Fills the labels from the selected entry and, if its dose was already recorded, turns the form
// into a read-only view.
void SaveDrugLogViewController::showSelectedDrugLog() {
  // Without a selection an empty entry stands in, so the labels still get a text; the check
  // further down then ends the method.
  const StudyDrugLogData entry = selectedDrugLog.value_or(StudyDrugLogData{});
  dateValueLabel->setText(formatMilliseconds(entry.startDate.value_or(0), "dd MMM, yyyy"));
  kitNumberLabel->setAttributedText(htmlToAttributedString(drugLogInstructionHTML(entry)));
  // A start date above zero in initiatedDate marks a recorded dose. Absent or 0 leaves the form
  // open for entry.
  if (!selectedDrugLog || entry.initiatedDate.value_or(0) <= 0) return;
  // From here on the shortcuts and pickers do nothing, and unsentThings reports nothing to lose.
  isFilled = true;
  locationField->setText(entry.location.value_or(""));
  locationField->setEnabled(false);
  // The value is surely present here, as the check above has already returned for an absent one.
  dateField->setText(formatMilliseconds(*entry.initiatedDate, "dd MMM, yyyy"));
  // The time is judged apart from the date: a dose recorded without one leaves the field blank
  // instead of showing a made-up hour.
  if (entry.initiatedTime.value_or(0) >= 1) timeField->setText(formatMilliseconds(*entry.initiatedTime, "hh:mm a"));
  commentsTextView->setText(entry.comments.value_or(""));
  commentsTextView->isEditable = false;
  submitButton->setHidden(true);
  disableDateAndTimeButtons();
}

void SaveDrugLogViewController::disableDateAndTimeButtons() {
  // A recorded dose keeps its date and time: the buttons that would change them read as off.
  const UIColor off = UIColor::lightGray();
  for (const auto& button : {todayButton, nowButton, datePickerButton, timePickerButton}) {
    button->setEnabled(false);
    button->setTitleColor(off, platform::UIControlStateDisabled);
  }
  for (const auto& button : {datePickerButton, timePickerButton}) {
    setBorder(*button, 5, off, 1);
    // The visible word on a picker button is the label added in setUpView, not the button's title,
    // so the disabled title colour does not reach it and the label is coloured by hand.
    for (const auto& subview : button->subviews()) {
      if (auto caption = std::dynamic_pointer_cast<platform::UILabel>(subview)) caption->setTextColor(off);
    }
  }
}

void SaveDrugLogViewController::showDatePicker() { presentDateTimePicker(Mode::date); }

void SaveDrugLogViewController::showTimePicker() { presentDateTimePicker(Mode::time); }

// Puts a wheel picker into an alert and hands its value on only when Ok is tapped; Cancel leaves
// the form as it was.
void SaveDrugLogViewController::presentDateTimePicker(Mode mode) {
  const platform::Date now = platform::Date::now();
  auto picker = std::make_shared<platform::UIDatePicker>(CGRect{0, 15, 272, 200});
  picker->timeZone = platform::TimeZone::current();
  picker->datePickerMode = mode;
  picker->preferredDatePickerStyle = platform::UIDatePicker::Style::wheels;
  picker->setAccessibilityIdentifier("dateTimePicker");
  if (mode == Mode::time) {
    // An earlier day's dose may have been taken at any time of that day.
    picker->setMaximumDate(form.latestTime(now));
    picker->setDate(form.timePickerStart(now));
  } else {
    // For a date the limit is the present moment, so a later day cannot be chosen.
    picker->setMaximumDate(now);
    picker->setDate(now);
  }
  // The Ok action holds the screen and the picker weakly, so the alert's closure keeps neither
  // alive, and a tap after either is gone changes nothing.
  std::weak_ptr<SaveDrugLogViewController> weak = sharedAs<SaveDrugLogViewController>();
  std::weak_ptr<platform::UIDatePicker> weakPicker = picker;
  // The title is eight line breaks: they make the alert tall enough for the picker laid over it,
  // which reaches down to 215 points.
  presentChoices(*this, ChoiceStyle::alert, std::string(8, '\n'), std::nullopt,
                 {{"Ok",
                   [weak, weakPicker, mode] {
                     auto self = weak.lock();
                     auto shown = weakPicker.lock();
                     if (self && shown) self->applyPickedDate(mode, shown->date());
                   }},
                  {"Cancel", {}, AlertChoice::Role::cancel}},
                 picker);
}

// Stores the picked value in the form first, then shows it. The date text comes from the picked
// date itself, while the time text is read back from the form, so the field shows the time that
// will be sent.
void SaveDrugLogViewController::applyPickedDate(Mode mode, platform::Date picked) {
  if (mode == Mode::date) {
    form.setDate(picked);
    dateField->setText(dateToString(picked, "MM/dd/yy"));
  } else {
    // The present moment goes along with the picked time, so the form can weigh one against the
    // other.
    form.setTime(picked, platform::Date::now());
    timeField->setText(formatMilliseconds(form.selectedLongTime(), "hh:mm a"));
  }
}

void SaveDrugLogViewController::setTodayDate() {
  // A recorded dose must keep its date even if this is called while the button is off.
  if (isFilled) return;
  const platform::Date now = platform::Date::now();
  form.setDate(now);
  dateField->setText(dateToString(now, "MM/dd/yy"));
}

void SaveDrugLogViewController::setCurrentTime() {
  if (isFilled) return;
  const platform::Date now = platform::Date::now();
  // The same instant serves as the picked time and as the present one, so the two cannot differ by
  // the moment between two clock readings.
  form.setTime(now, now);
  timeField->setText(formatMilliseconds(form.selectedLongTime(), "hh:mm a"));
}

// Joins location, date, time and comment into one text that stands for the form's content. It is
// compared as a whole, so a change to one part makes it different from the words that were sent.
std::string SaveDrugLogViewController::formWords() const {
  return locationField->text().value_or("") + "\n" + std::to_string(form.selectedLongDate()) + "\n" +
         std::to_string(form.selectedLongTime()) + "\n" + commentsTextView->text().value_or("");
}

std::vector<UnsentThing> SaveDrugLogViewController::unsentThings() const {
  // An untouched form gives an empty location, 0, 0 and an empty comment, which join to exactly
  // this text. Adding a part to formWords or reordering it means changing this literal too.
  if (isFilled || formWords() == "\n0\n0\n") return {};
  // The outcome belongs to the present words: they are looked up against what sendDose noted when
  // it sent.
  return {doseNamed(sent.outcome(formWords()))};
}

// The week is named only when the entry has one: week 3 gives "Week 3", and an entry without a
// week gives no detail.
UnsentThing SaveDrugLogViewController::doseNamed(SendOutcome outcome) const {
  const auto week = selectedDrugLog ? selectedDrugLog->week : std::nullopt;
  return {"study-drug dose", week ? std::optional("Week " + std::to_string(*week)) : std::nullopt, outcome};
}

// Checks the form, builds the body and the key, and then chooses between sending and reading the
// log first. The read-first path has three ends: the dose is not held and is sent, it is held and
// is reported as recorded, or that cannot be settled and the doubt is told.
void SaveDrugLogViewController::submitDrugLog() {
  const auto comment = commentsTextView->text();
  // Stops before a body or key is made, so a refused form leaves no trace of a submission.
  if (auto problem = form.problem(comment, platform::Date::now())) return showAlert("Failed", *problem, "OK");
  const std::int64_t drugLogId = selectedDrugLog ? selectedDrugLog->drugLogId.value_or(0) : 0;
  const auto body = form.body(*comment, locationField->text().value_or(""), drugLogId, storedStudyId().value_or(""));
  // The dose of this log entry, after leaving the screen or a restart too.
  const auto key = ThingKeys::of({"SaveStudyDrugLog", std::to_string(drugLogId)});
  auto read = doseRead(body);
  // Without a stored user the log cannot be read. A dose in doubt is then not sent again, while
  // one that is not in doubt goes straight out.
  if (!read) return key->isInDoubt() ? showInDoubtAlert(*this) : sendDose(body, key);
  // A dose in doubt is an edit of its entry: the log is read first, and only a dose the entry does
  // not hold as sent now goes.
  askBeforeSending<SaveDrugLogViewController, StudyDrugLogListingModel>(
      sharedAs<SaveDrugLogViewController>(), key, std::move(*read),
      [body, key](SaveDrugLogViewController& screen) { screen.sendDose(body, key); },
      [](SaveDrugLogViewController& screen) { screen.doseRecorded(doseReadBackSaved); },
      [](SaveDrugLogViewController& screen) { showInDoubtAlert(screen); });
}

// Sends the dose under its key and sorts the answer: success is announced, a stated refusal is
// shown, and an unclear failure leads to a look in the log.
void SaveDrugLogViewController::sendDose(const TextParameters& body, const std::shared_ptr<SubmissionKey>& key) {
  // Notes the words before the request starts, so that unsentThings can tell the outcome of
  // exactly what was sent, even if the form is edited meanwhile.
  sent.leaving(key, formWords());
  // Named before it goes: a program ended with it in doubt is followed by a start that says which.
  ThingKeys::nameWhileInDoubt(key, doseNamed(SendOutcome::maybeSaved));
  requestForScreen(
      sharedAs<SaveDrugLogViewController>(), WebApiType::SaveStudyDrugLog(body), &DataViewModel::decodeDrugLogSaveReply,
      [](SaveDrugLogViewController& screen, std::string success) { screen.doseRecorded(success); },
      [body, key](SaveDrugLogViewController& screen, const RequestFailure& failure) {
        platform::Log::debug("Drug log save: not saved");
        // An unstated failure does not prove that the dose was not saved, so "Failed" would be a
        // false promise; the log is asked instead.
        if (!failure.stated) return screen.readBackDose(body, key);
        showAlert("Failed", failure.text, "OK");
      },
      {.offlineTitle = std::nullopt, .submission = key});
}

// The shared ending for a saved dose, whether the save reply or the log confirmed it. The screen
// is popped only once OK is tapped, and the weak pointer lets that tap pass quietly if the screen
// has gone.
void SaveDrugLogViewController::doseRecorded(const std::string& message) {
  platform::Log::debug("Drug log save: saved");
  std::weak_ptr<SaveDrugLogViewController> weak = sharedAs<SaveDrugLogViewController>();
  showAlertWithAction("Success", message, "OK", [weak] {
    auto self = weak.lock();
    if (!self) return;
    if (auto navigation = self->navigationController()) navigation->popViewController(true);
  });
}

// Describes how to look for the sent dose: which request to make, how to decode the reply and when
// an entry counts as the dose. It sends nothing itself; without a stored user id there is no log
// to ask for, and the result is empty.
std::optional<ReadBackRequest<SaveDrugLogViewController, StudyDrugLogListingModel>> SaveDrugLogViewController::doseRead(
    const TextParameters& body) const {
  const auto userId = storedUserId();
  if (!userId) return std::nullopt;
  return ReadBackRequest<SaveDrugLogViewController, StudyDrugLogListingModel>{
      .read = routerStart(WebApiType::GetDrugLogDetails({{"patientId", std::to_string(*userId)}}), RouterSend::data),
      .decode = &DataViewModel::decodeDrugLog,
      .shows = [body](SaveDrugLogViewController&, const StudyDrugLogListingModel& log) {
        // A reply without a list counts as a log with no doses, so the dose is reported as not
        // held.
        const auto doses = log.data.value_or(std::vector<StudyDrugLogData>{});
        // Each logged dose is compared with the body that was sent, not with the form, which may
        // have changed since. The body is copied into the outer closure because the reply comes
        // after this method has returned.
        const auto held = [&](const StudyDrugLogData& dose) { return DrugLogEntryForm::isHeldIn(dose, body); };
        return HeldThere{.recordHeld = std::any_of(doses.begin(), doses.end(), held)};
      }};
}

// Follows a send whose result is unclear. If the log holds the dose, the screen ends as after a
// normal save; if the log cannot be asked, the participant is told about the doubt.
void SaveDrugLogViewController::readBackDose(const TextParameters& body, const std::shared_ptr<SubmissionKey>& key) {
  auto read = doseRead(body);
  if (!read) return showInDoubtAlert(*this);
  tellSubmitInDoubt<SaveDrugLogViewController, StudyDrugLogListingModel>(
      sharedAs<SaveDrugLogViewController>(), key, std::move(*read),
      [](SaveDrugLogViewController& screen) { screen.doseRecorded(doseReadBackSaved); });
}

void SaveDrugLogViewController::todayAction() { setTodayDate(); }
void SaveDrugLogViewController::nowAction() { setCurrentTime(); }
void SaveDrugLogViewController::datePickerShowingAction() {
  // Opens the picker only while the dose is unrecorded, in line with the locked fields.
  if (!isFilled) showDatePicker();
}
void SaveDrugLogViewController::timePickerShowingAction() {
  if (!isFilled) showTimePicker();
}
void SaveDrugLogViewController::submitAction() { submitDrugLog(); }
void SaveDrugLogViewController::backAction() {
  if (auto navigation = navigationController()) navigation->popViewController(true);
}

}  // namespace app
