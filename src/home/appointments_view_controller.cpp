/*
 * Runs the form that creates an appointment or updates one. The pickers fill the labels and the
 * date texts, and the save button checks them, rebuilds both dates from what is shown and sends a
 * draft. A failure that states no reason leads to reading the calendar to learn whether the save
 * arrived. The form's state as opened is kept as one text, and a difference from it marks unsent
 * work. Request callbacks get the screen as an argument, while stored ones hold it weakly.
 */
#include "src/home/appointments_view_controller.h"

#include <algorithm>

#include "platform/foundation/run_loop.h"
#include "platform/graphics/image.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "src/base/alerts.h"
#include "src/base/date_helpers.h"
#include "src/base/navigation_flags.h"
#include "src/base/palette.h"
#include "src/components/pop_up_table_view_cell.h"
#include "src/base/screen_font.h"
#include "src/base/screen_routing.h"
#include "src/base/styling.h"
#include "src/components/keyboard_listener.h"
#include "src/components/screen_request.h"
#include "src/components/form_lists.h"
#include "src/home/appointment_form.h"
#include "src/network/data_view_model.h"
#include "src/network/records/calendar_data_model.h"
#include "src/network/records/forgot_pass_model.h"

namespace app {

using platform::UIColor;

namespace {

// Tags kept in isSelectedField, so that one shared picker knows which field its value belongs to.
constexpr const char* dateField = "date";
constexpr const char* startField = "start";
constexpr const char* endField = "end";
// Shown when the back end refuses the appointment without saying why.
constexpr const char* appointmentNotSavedText = "The appointment could not be saved. Please try again.";

void styleCreateButton(platform::UIButton& button, bool enabled) {
  button.setEnabled(enabled);
  styleButton(button, 26, enabled ? appCyan() : appLightGray(), enabled ? UIColor::white() : UIColor::black());
}

}  // namespace

void AppointmentsViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  auto self = sharedAs<AppointmentsViewController>();
  const auto tap = platform::UIControlEventTouchUpInside;
  selectTeamMemberBtn->addTarget(self, &AppointmentsViewController::openDropDownBtnAction, tap);
  selDateBtn->addTarget(self, &AppointmentsViewController::dateBtnAction, tap);
  startTimeBtn->addTarget(self, &AppointmentsViewController::startTimeBtnAction, tap);
  endTimeBtn->addTarget(self, &AppointmentsViewController::endTimeBtnAction, tap);
  doneBtn->addTarget(self, &AppointmentsViewController::doneAction, tap);
  cancelBtn->addTarget(self, &AppointmentsViewController::cancelBtnAction, tap);
  termsBtn->addTarget(self, &AppointmentsViewController::termsBtnAction, tap);
  createEvent->addTarget(self, &AppointmentsViewController::createEventBtnAction, tap);
  notificationBtn->addTarget(self, &AppointmentsViewController::notificationBtnAction, tap);
  backBtn->addTarget(self, &AppointmentsViewController::backBtnAction, tap);
  freqSegmentControl->addTarget(self, &AppointmentsViewController::segmentedControlValueChanged,
                                platform::UIControlEventValueChanged);
  tableView->registerClass<PopUpTableViewCell>(PopUpTableViewCell::cellIdentifier);
  tableView->setDataSource(std::static_pointer_cast<platform::UITableViewDataSource>(self));
  tableView->setDelegate(std::static_pointer_cast<platform::UITableViewDelegate>(self));
  if (auto tabs = tabBarController()) tabs->tabBar().setHidden(true);
  setUpView();
  // Taken after setUpView has filled the fields; taken earlier, the prefilled values would count
  // as unsent changes.
  openedForm_ = shownForm();
  setUpMemberList();
  fetchStudyTeam();
}

// The words by which the submission knows this form. The id and both date texts are part of them,
// so a change to any of these makes it a different form to the submission.
std::string AppointmentsViewController::formWords() const {
  return appointmentID + "\n" + titleTextField->text().value_or("") + "\n" + noteTextField->text().value_or("") +
         "\n" + memberNameField->text().value_or("") + "\n" + startDate + "\n" + endDate + "\n" + frequencyStr;
}

// Adds what the words miss: picking only a date changes its label but leaves startDate and endDate
// alone until the save.
std::string AppointmentsViewController::shownForm() const {
  std::string shown = formWords();
  for (const auto& label : {appointDateLbl, startTimeLbl, endTimeLbl}) shown += "\n" + label->text().value_or("");
  return shown + "\n" + std::to_string(freqSegmentControl->selectedSegmentIndex()) + "\n" +
         (isTermsChecked ? "twelve hours" : "");
}

std::vector<UnsentThing> AppointmentsViewController::unsentThings() const {
  // Before the view is loaded there are no fields to read, hence the order of the two tests.
  if (!isViewLoaded() || shownForm() == openedForm_) return {};
  return {{"appointment", titleTextField->text(), submission.outcome(formWords())}};
}

void AppointmentsViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // Held weakly, so the observer the screen owns does not keep the screen alive in turn.
  std::weak_ptr<AppointmentsViewController> weak = sharedAs<AppointmentsViewController>();
  keyboardObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
      keyboardWillShowNotification, nullptr, [weak](const platform::Notification&) {
        if (auto self = weak.lock()) self->keyboardWillAppear();
      });
}

void AppointmentsViewController::viewDidDisappear(bool animated) {
  BaseViewController::viewDidDisappear(animated);
  // Dropped while the screen is away; viewWillAppear registers a new one.
  keyboardObserver_ = {};
  submission.disappeared(*this);
}

void AppointmentsViewController::setUpView() {
  if (isNewAppointment) {
    freqSegmentControl->setSelectedSegmentIndex(0);
    freqSegmentControl->setEnabled(true);
    createEvent->setTitle("CREATE NEW TASK", platform::UIControlStateNormal);
    styleCreateButton(*createEvent, true);
  } else {
    freqSegmentControl->setEnabled(false);
    createEvent->setTitle("UPDATE TASK", platform::UIControlStateNormal);
    titleTextField->setText(titleData);
    noteTextField->setText(descriptionStr);
    if (frequencyStr.empty()) {
      freqSegmentControl->setSelectedSegmentIndex(0);
    } else {
      // A frequency text outside the known three leaves the segment as it is.
      selectFrequencySegment();
    }
    // The moments the day list shows, in this phone's zone, wherever the appointment was made.
    times_ = AppointmentTimes(startDate, endDate, startDateA, endDateA);
    const std::string startTime = splitAppointmentDate(times_.start());
    // Must come before the call for the end, which overwrites dateData with the end's day.
    appointDateLbl->setText(dateData);
    startTimeLbl->setText(startTime);
    const std::string endTime = splitAppointmentDate(times_.end());
    memberNameField->setText(memberEmail);
    // Each time on its own day: an appointment that ends after midnight stays after its start.
    window_ = times_.window();
    showEndTime(endTime);
    // The start's day is worked out afresh, because dateData may hold the end's by now.
    const std::string day = times_.start() ? appointmentDayText(*times_.start()) : dateData;
    // From here on both members hold texts ready to send instead of the ones the screen was given.
    // times_ had to be built from the given texts first.
    startDate = times_.startDate(day, startTime);
    endDate = times_.endDate(day, endTime, window_);
    // existingStartDate holds the end by now if the end read, so an appointment still under way
    // can be updated. The test is made once, at loading.
    styleCreateButton(*createEvent, existingStartDate >= platform::Date::now());
  }
  tableView->setHidden(true);
  // Limits the picker to moments from the opening of the screen onwards.
  appointmentDatePicker->setMinimumDate(platform::Date::now());
  datePickerView->setHidden(true);
  for (const auto& field : {titleTextField, noteTextField}) field->setFont(screenFont("Roboto-Regular", 17));
  memberNameField->setFont(screenFont("Roboto-Regular", 15));
  for (const auto& label : {appointDateLbl, startTimeLbl, endTimeLbl}) {
    label->setFont(screenFont("Roboto-Regular", 14));
    label->setTextColor(appNavy());
    label->layer()->cornerRadius = 3;
    label->setClipsToBounds(true);
    label->setBackgroundColor(appLightGray());
  }
  freqSegmentControl->selectedSegmentTintColor = appCyan();
  platform::NSTextAttributes selected;
  selected.foregroundColor = UIColor::white();
  freqSegmentControl->setTitleTextAttributes(selected, platform::UIControlStateSelected);
  termsBtn->titleLabel()->setFont(screenFont("Roboto-Regular", 17));
  termsBtn->setTitleColor(appNavy(), platform::UIControlStateNormal);
  termsBtn->setBackgroundColor(UIColor::clear());
  termImgCheck->setImage(platform::UIImage::named("checkbox"));
  createEvent->titleLabel()->setFont(screenFont("Roboto-Bold", 20));
}

void AppointmentsViewController::selectFrequencySegment() {
  if (auto segment = segmentForFrequency(frequencyStr)) freqSegmentControl->setSelectedSegmentIndex(*segment);
}

// Returns the time text and also overwrites existingStartDate and dateData, so the order of calls
// decides whose values stay. An absent moment changes neither and gives the empty text.
std::string AppointmentsViewController::splitAppointmentDate(const std::optional<platform::Date>& moment) {
  if (!moment) return "";
  existingStartDate = *moment;
  dateData = appointmentDayText(*moment);
  return appointmentTimeText(*moment);
}

void AppointmentsViewController::setUpMemberList() {
  tableView->separatorStyle = platform::UITableView::SeparatorStyle::none;
  tableView->rowHeight = platform::UITableView::automaticDimension;
  tableView->estimatedRowHeight = 44;
}

void AppointmentsViewController::openDropDownBtnAction() {
  selectTeamMemberBtn->setSelected(!selectTeamMemberBtn->isSelected());
  // Puts the keyboard away as the list opens; in the other direction, keyboardWillAppear hides the
  // list.
  if (selectTeamMemberBtn->isSelected()) view()->endEditing(true);
  tableView->setHidden(!selectTeamMemberBtn->isSelected());
  tableView->reloadData();
}

void AppointmentsViewController::keyboardWillAppear() { tableView->setHidden(true); }

int AppointmentsViewController::numberOfRowsInSection(platform::UITableView&, int) {
  return static_cast<int>(studyTeamArr.size());
}

std::shared_ptr<platform::UITableViewCell> AppointmentsViewController::cellForRowAt(platform::UITableView& table,
                                                                                   platform::IndexPath indexPath) {
  auto cell = table.dequeueReusableCell(PopUpTableViewCell::cellIdentifier, indexPath);
  const auto index = static_cast<std::size_t>(indexPath.row);
  // The row is checked because the array is replaced before the posted reload runs, so the table
  // may still ask by its former row count.
  if (cell && index < studyTeamArr.size()) {
    cell->textLabel()->setText(memberDisplayName(studyTeamArr[index].firstName, studyTeamArr[index].lastName));
  }
  return cell;
}

void AppointmentsViewController::didSelectRowAt(platform::UITableView&, platform::IndexPath indexPath) {
  const auto index = static_cast<std::size_t>(indexPath.row);
  // The same guard as for the cells: a tap on a row the array no longer has is ignored.
  if (index >= studyTeamArr.size()) return;
  const auto& member = studyTeamArr[index];
  const std::string name = memberDisplayName(member.firstName, member.lastName);
  memberNameField->setText(name);
  // The field shows the name alone, while memberEmail takes the reference that is sent. Both
  // change together, so the person shown is the person saved.
  memberEmail = memberReference(member.email, name);
  tableView->setHidden(true);
}

// Records the field along with the mode, since applyPickedDate goes by the tag and not by the
// picker's mode.
void AppointmentsViewController::openPicker(const std::string& field, platform::UIDatePicker::Mode mode) {
  datePickerView->setHidden(false);
  isSelectedField = field;
  appointmentDatePicker->datePickerMode = mode;
}

void AppointmentsViewController::dateBtnAction() { openPicker(dateField, platform::UIDatePicker::Mode::date); }
void AppointmentsViewController::startTimeBtnAction() { openPicker(startField, platform::UIDatePicker::Mode::time); }
void AppointmentsViewController::endTimeBtnAction() { openPicker(endField, platform::UIDatePicker::Mode::time); }
void AppointmentsViewController::doneAction() { applyPickedDate(); }
void AppointmentsViewController::cancelBtnAction() { datePickerView->setHidden(true); }

// Stores the picker's value in the field that opened it. The picker always yields a full moment,
// so a time pick also carries a day. The date texts built here use that day and serve until the
// save, when refreshStartAndEndDates builds them again from the day label.
void AppointmentsViewController::applyPickedDate() {
  const platform::Date picked = appointmentDatePicker->date();
  const std::string day = appointmentDayText(picked);
  if (isSelectedField == dateField) {
    appointDateLbl->setText(day);
    // startDate and endDate are left as they are here; the save joins the new day to the shown
    // times.
    dateData = day;
    // The end moves with the start's day.
    showEndTime(endTimeText_);
  } else if (isSelectedField == startField) {
    startTimeLbl->setText(appointmentTimeText(picked));
    // Filling this text also lets the form pass the "Please select start time" check.
    startDate = combineDateAndTime(day, appointmentTimeText(picked));
  } else if (isSelectedField == endField) {
    // A picked end time lies on the picked day, as a new appointment's does.
    window_ = AppointmentWindow();
    showEndTime(appointmentTimeText(picked));
    endDate = combineDateAndTime(day, appointmentTimeText(picked));
  }
  datePickerView->setHidden(true);
  // With the box ticked, whatever was picked becomes the new start, and the end is worked out
  // again from it.
  if (isTermsChecked) applyTwelveHourWindow();
}

// Ticking locks the end to twelve hours after the picker's moment. Unticking only unlocks the end
// button: the times and the window stay as the box left them.
void AppointmentsViewController::termsBtnAction() {
  termsBtn->setSelected(!termsBtn->isSelected());
  if (termsBtn->isSelected()) {
    termImgCheck->setImage(platform::UIImage::named("checkbox_checked"));
    termsBtn->setTitleColor(appNavy(), platform::UIControlStateSelected);
    termsBtn->setBackgroundColor(UIColor::white());
    isTermsChecked = true;
    applyTwelveHourWindow();
  } else {
    isTermsChecked = false;
    termsBtn->setTitleColor(appNavy(), platform::UIControlStateNormal);
    termImgCheck->setImage(platform::UIImage::named("checkbox"));
    endTimeBtn->setEnabled(true);
  }
}

// Takes the start from the picker, not from the labels, and replaces the day, both times and the
// window. A picker at Mar 10, 08:00 PM gives an end of Mar 11, 08:00 AM, a window of one day and
// the label "08:00 AM, Mar 11,2026".
void AppointmentsViewController::applyTwelveHourWindow() {
  endTimeBtn->setEnabled(false);
  const platform::Date start = appointmentDatePicker->date();
  // The day label is set before showEndTime runs below, because the end label is worked out from
  // it.
  appointDateLbl->setText(appointmentDayText(start));
  startTimeLbl->setText(appointmentTimeText(start));
  startDate = combineDateAndTime(appointmentDayText(start), appointmentTimeText(start));
  // The end keeps its own date, so an afternoon start ends on the next day.
  const platform::Date end = start.addingTimeInterval(twelveHourWindow);
  window_ = AppointmentWindow(start, end);
  showEndTime(appointmentTimeText(end));
  endDate = combineDateAndTime(appointmentDayText(end), appointmentTimeText(end));
}

// Rebuilds both texts from what the form shows, just before the save. An untouched time of a
// reopened appointment goes back as its kept moment, and the ticked box overrides the end.
void AppointmentsViewController::refreshStartAndEndDates() {
  const std::string day = appointDateLbl->text().value_or("");
  startDate = times_.startDate(day, startTimeLbl->text().value_or(""));
  // Uses endTimeText_ rather than the end label, whose text may carry a day after the time and
  // would then not read as "hh:mm a".
  endDate = isTermsChecked ? twelveHoursAfter(startDate) : times_.endDate(day, endTimeText_, window_);
}

// Keeps the bare time apart from the label's text. It has to run again after a change to window_
// or the day label. The parameter is a copy because applyPickedDate passes endTimeText_ itself,
// which is then assigned to.
void AppointmentsViewController::showEndTime(std::string timeText) {
  endTimeText_ = std::move(timeText);
  endTimeLbl->setText(window_.endLabel(appointDateLbl->text().value_or(""), endTimeText_));
}

void AppointmentsViewController::segmentedControlValueChanged() { frequencyChanged(*freqSegmentControl); }

void AppointmentsViewController::frequencyChanged(platform::UISegmentedControl& control) {
  // An index without a frequency keeps the former choice.
  if (auto frequency = frequencyForSegment(control.selectedSegmentIndex())) frequencyStr = *frequency;
}

// Success and failure both go through the view model with the same completion, so the rows and the
// alert are handled in one place, studyTeamLoaded.
void AppointmentsViewController::fetchStudyTeam() {
  requestForScreen(
      sharedAs<AppointmentsViewController>(), WebApiType::GetStudyTeamList(), &DataViewModel::decodeStudyTeamList,
      [](AppointmentsViewController& screen, const StudyTeamListDataModel& reply) {
        screen.viewModel.handleStudyTeamListResponse(reply, std::nullopt, std::nullopt, screen.studyTeamLoaded());
      },
      [](AppointmentsViewController& screen, const RequestFailure& failure) {
        screen.viewModel.handleStudyTeamListResponse(std::nullopt, std::nullopt, failure.text, screen.studyTeamLoaded());
      },
      {.send = RouterSend::data, .offlineTitle = std::nullopt});
}

// Makes the callback that takes over the members. It holds the screen weakly, so a reply that
// comes after the screen has gone does nothing.
AppointmentsViewModel::Completion AppointmentsViewController::studyTeamLoaded() {
  std::weak_ptr<AppointmentsViewController> weak = sharedAs<AppointmentsViewController>();
  return [weak](std::optional<std::string> errorText, std::optional<std::vector<StudyTeamListModel>> members) {
    auto self = weak.lock();
    if (!self) return;
    if (errorText) return showAlert(*errorText, "", "Retry");
    // An empty or absent list keeps the rows already there.
    if (!members || members->empty()) return;
    self->studyTeamArr = std::move(*members);
    // The posted reload holds only the table, and weakly, so waiting in the run loop keeps neither
    // it nor the screen alive.
    std::weak_ptr<platform::UITableView> table = self->tableView;
    platform::RunLoop::main().post([table] {
      if (auto alive = table.lock()) alive->reloadData();
    });
  };
}

// Checks, rebuilds, checks again, then saves. The first check looks for missing input while the
// date texts are still as picked or loaded; the second needs the rebuilt ones, because a new day
// or the ticked box may have moved them.
void AppointmentsViewController::createEventBtnAction() {
  const auto title = titleTextField->text();
  const auto note = noteTextField->text();
  const auto member = memberNameField->text();
  if (!title || !note || !member) return;
  // Runs before the refresh, so a time never picked gets its own message instead of "Data Format
  // mismatch".
  if (auto problem = appointmentInputProblem({*title, *note, *member, dateData, startDate, endDate})) {
    return showAlert(*problem, "", "OK");
  }
  // saveAppointment takes the description from this member, not from the field.
  descriptionStr = *note;
  refreshStartAndEndDates();
  if (auto problem = appointmentTimesProblem(startDate, endDate)) {
    // An end that does not read stops the save without an alert.
    if (!problem->empty()) showAlert(*problem, "", "OK");
    return;
  }
  saveAppointment(*title);
}

// Hands the draft over with the ways to send it, to report success and to recognise it in the
// calendar. The callbacks hold their own copies of the draft, so later typing does not change what
// they send.
void AppointmentsViewController::saveAppointment(const std::string& title) {
  // The values follow the field order of AppointmentDraft. All are strings, so a swapped pair
  // would still compile and send the wrong text under a name.
  const AppointmentDraft draft{descriptionStr, memberEmail, endDate, appointmentID, frequencyStr, startDate, title};
  auto list = calendarList();
  if (!list) return showAlert(appointmentNotSavedText, "", "OK");
  submitFormThing<AppointmentsViewController, CalendarDataModel>(
      sharedAs<AppointmentsViewController>(), &AppointmentsViewController::submission, giving(draft),
      std::move(*list),
      [draft](AppointmentsViewController& screen, const FormSubmission::Outgoing& out) {
        screen.sendAppointment(draft, out.key);
      },
      [](AppointmentsViewController& screen) { screen.showSuccessAlert(); }, editShown(draft),
      // The calendar holds the appointment as first given: the changed words go as its edit.
      [draft](AppointmentsViewController& screen, const std::string& foundId) {
        // The id is set first because giving reads it through formWords; set later, the edit would
        // be recorded under the words of a new appointment.
        screen.appointmentID = foundId;
        AppointmentDraft edit = draft;
        edit.appointmentID = foundId;
        screen.sendAppointment(edit, screen.submission.send(screen.giving(edit)).key);
      });
}

// A new appointment is any entry of the calendar new since it left; an edit, the entry it changes.
FormGiving AppointmentsViewController::giving(const AppointmentDraft& draft) const {
  auto listedAs = appointmentListedAs(draft.title, draft.description, draft.email, draft.frequency, draft.startDate,
                                      draft.endDate, draft.startDate, draft.endDate);
  // An id marks an edit, which is looked for as that very entry rather than as any entry with the
  // same contents.
  if (listedAs && !draft.appointmentID.empty()) listedAs = editListedAs(draft.appointmentID, *listedAs);
  FormGiving given{formWords(), {}, std::move(listedAs)};
  given.named = UnsentThing("appointment", draft.title, SendOutcome::maybeSaved);
  // Named with its day, since the calendar on show may be of another week.
  const auto start = readAppointmentMoment(draft.startDate, draft.startDate);
  // A start that does not read leaves the day out. Otherwise the text runs like "Your appointment
  // 'Visit' on 10 Mar is saved."
  const std::string day = start ? " on " + dateToString(*start, "d MMM") : "";
  given.toldSaved = "Your appointment '" + draft.title + "'" + day + " is saved.";
  return given;
}

// A new appointment is a new entry of the calendar; an edit is the entry it changes, held as the
// form gives it now rather than as the edit in doubt went. An edit changed after a first one the
// calendar holds is therefore simply sent, never told saved as first given: it overwrites the
// first, which is what an edit is for.
ThingShown<CalendarDataModel> AppointmentsViewController::editShown(const AppointmentDraft& draft) {
  // A new appointment has no entry to compare with, so no test is given.
  if (draft.appointmentID.empty()) return nullptr;
  // The draft is copied into the returned function, which outlives this call; the inner test may
  // refer to it, as it is used only within one run.
  return [draft](const CalendarDataModel& calendar, const FormSubmission::InDoubt&) {
    const auto asSent = [&draft](const CalendarModel& entry) { return listedAsSent(entry, draft); };
    return HeldThere{.recordHeld = std::any_of(calendar.data.begin(), calendar.data.end(), asSent)};
  };
}

// Sends one draft under the given submission key. A reply goes to showSaveOutcome, which may still
// find a refusal in it.
void AppointmentsViewController::sendAppointment(const AppointmentDraft& draft,
                                                 const std::shared_ptr<SubmissionKey>& key) {
  requestForScreen(
      sharedAs<AppointmentsViewController>(), WebApiType::SaveAppointment(appointmentBody(draft)),
      &DataViewModel::decodeAppointmentReply,
      [](AppointmentsViewController& screen, const ForgotPassModel& reply) { screen.showSaveOutcome(reply.data); },
      [draft](AppointmentsViewController& screen, const RequestFailure& failure) {
        // Without a stated reason the save may have arrived, so the calendar is read before
        // anything is said. A stated one is shown as it is.
        if (!failure.stated) return screen.readBackAppointment(draft);
        showAlert(failure.text, "", "OK");
      },
      {.offlineTitle = std::nullopt, .submission = key});
}

// Looks for the sent draft in the calendar, with the same success alert and edit test as the first
// send. The last callback sends the same draft again, under the key it is handed.
void AppointmentsViewController::readBackAppointment(const AppointmentDraft& sent) {
  auto list = calendarList();
  // Without a calendar request nothing can be looked up, so the user is told that the outcome is
  // open.
  if (!list) return showInDoubtAlert(*this);
  tellFormThingInDoubt<AppointmentsViewController, CalendarDataModel>(
      sharedAs<AppointmentsViewController>(), &AppointmentsViewController::submission, giving(sent), *list,
      [](AppointmentsViewController& screen) { screen.showSuccessAlert(); }, editShown(sent),
      [sent](AppointmentsViewController& screen, const FormSubmission::Outgoing& out) {
        screen.sendAppointment(sent, out.key);
      });
}

void AppointmentsViewController::showSaveOutcome(const ForgotPassDataModel& reply) {
  if (reply.isSuccess) return showSuccessAlert();
  // A refusal without words gets the general text, so the alert is not blank.
  showAlert(reply.responseMessage.empty() ? appointmentNotSavedText : reply.responseMessage, "", "OK");
}

void AppointmentsViewController::showSuccessAlert() {
  // The back end holds the form as it is now.
  openedForm_ = shownForm();
  std::weak_ptr<AppointmentsViewController> weak = sharedAs<AppointmentsViewController>();
  showAlertWithAction("Appointment made successfully", "", "OK", [weak] {
    // Cleared before the screen is looked up, so the flag is reset even when the screen has
    // already gone. Leaving waits for the OK.
    isFromSideMenu = false;
    auto self = weak.lock();
    if (auto navigation = self ? self->navigationController() : nullptr) navigation->popViewController(true);
  });
}

void AppointmentsViewController::notificationBtnAction() { pushScene(*this, "Main", "NotificationsViewController"); }

void AppointmentsViewController::backBtnAction() {
  // The same reset as after a save, so both ways out leave the flag alike.
  isFromSideMenu = false;
  if (auto navigation = navigationController()) navigation->popViewController(true);
}

}  // namespace app
