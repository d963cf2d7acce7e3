/*
 * Keeps a participant's notification window in `schedule`, which the buttons and pickers change,
 * and exchanges it with the back end through a load on opening and a send on Save. `heldSchedule_`
 * is the baseline text of the schedule; a difference between it and the current text is what
 * counts as unsent. `sentSchedule_` holds the body of the last Save, so that after a lost reply
 * the stored window can be compared with what went out, even if the choice has changed since. The
 * controls must exist before viewDidLoad, and the controller must be owned by a shared pointer,
 * because handlers and requests are tied to it through sharedAs.
 */
#include "src/account/notification_setting_view_controller.h"

#include "platform/foundation/calendar.h"
#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "src/base/alerts.h"
#include "src/base/styling.h"
#include "src/components/screen_request.h"
#include "src/components/submit_in_doubt.h"
#include "src/network/data_view_model.h"

namespace app {

using platform::UIColor;

NotificationSettingViewController::NotificationSettingViewController() : schedule(platform::Date::now()) {}

void NotificationSettingViewController::viewDidLoad() {
  platform::UIViewController::viewDidLoad();
  setUpScreen();
  bindActions();
  // The first values become the baseline before the load starts, so an untouched screen reports
  // nothing unsent even while the load runs or after it fails.
  heldSchedule_ = scheduleWords();
  loadSchedule();
}

std::string NotificationSettingViewController::scheduleWords() const {
  // Each part stands on its own line, so a change in any one of the four changes the whole text.
  // An all-day schedule still carries its two times and its zone here.
  return std::string(schedule.isCustomTime ? "custom" : "all day") + "\n" + schedule.fromTimeSelected + "\n" +
         schedule.toTimeSelected + "\n" + schedule.timeZone;
}

std::vector<UnsentThing> NotificationSettingViewController::unsentThings() const {
  const std::string shown = scheduleWords();
  // Values are compared, not taps: choosing Custom and then All Day again, with the times and zone
  // unchanged, gives the baseline text and so an empty list.
  if (shown == heldSchedule_) return {};
  return {{"notification schedule", std::nullopt, sent_.outcome(shown)}};
}

void NotificationSettingViewController::bindActions() {
  auto self = sharedAs<NotificationSettingViewController>();
  using Screen = NotificationSettingViewController;
  constexpr auto tap = platform::UIControlEventTouchUpInside;
  backBtn->addTarget(self, &Screen::backBtnTapped, tap);
  timeZoneBtn->addTarget(self, &Screen::openTimeZonePicker, tap);
  allDayBtn->addTarget(self, &Screen::chooseAllDay, tap);
  customDaysBtn->addTarget(self, &Screen::chooseCustomWindow, tap);
  fromTimeBtn->addTarget(self, &Screen::openStartTimePicker, tap);
  toTimeBtn->addTarget(self, &Screen::openEndTimePicker, tap);
  cancelBtn->addTarget(self, &Screen::cancelTimePicker, tap);
  doneBtn->addTarget(self, &Screen::applyPickedTime, tap);
  saveBtn->addTarget(self, &Screen::validateAndSaveSchedule, tap);
}

void NotificationSettingViewController::setUpScreen() {
  timeZoneBtn->setTitle("", platform::UIControlStateNormal);
  // The field only displays the zone. Taps are taken by timeZoneBtn, and the text is set from
  // fillSchedule or didPickTimeZone.
  timeZoneTextField->setUserInteractionEnabled(false);
  timeZoneTextField->setPlaceholder("Select Time Zone");
  // The pictures start as All Day, matching the time range that loadView leaves hidden. From then
  // on showChoice changes the pictures and the range together.
  allDayBtn->setImage(platform::UIImage::named("selectedradio"), platform::UIControlStateNormal);
  allDayBtn->setTitle("", platform::UIControlStateNormal);
  customDaysBtn->setImage(platform::UIImage::named("radio"), platform::UIControlStateNormal);
  customDaysBtn->setTitle("", platform::UIControlStateNormal);
  for (const auto& panel : {allDaySelectionView, customSelectionView}) {
    panel->layer()->cornerRadius = 8;
    panel->setClipsToBounds(true);
    addShadow(*panel, UIColor::lightGray(), 0, 0, 8, 0.8f);
  }
  timeRangeSubView->layer()->cornerRadius = 8;
  timeRangeSubView->setClipsToBounds(true);
  addShadow(*timeRangeSubView, UIColor::lightGray(), 0, 0, 8, 0.6f);
  for (const auto& button : {fromTimeBtn, toTimeBtn, saveBtn}) {
    button->layer()->cornerRadius = 6;
    button->setClipsToBounds(true);
  }
  limitTimePicker();
}

void NotificationSettingViewController::limitTimePicker() {
  // Bounds the picker to one day: opened at 15:20, it accepts from 00:00 today up to 86400
  // seconds, or 24 hours, later.
  const auto today = platform::Calendar::current().startOfDay(platform::Date::now());
  timePicker->setMinimumDate(today);
  timePicker->setMaximumDate(today.addingTimeInterval(86400));
}

void NotificationSettingViewController::loadSchedule() {
  // Set before the request goes out, so the state already reads as running if the offline callback
  // or a reply changes it afterwards.
  schedule.load = ScheduleLoad::running;
  // The callbacks hold the screen weakly, so a pending load does not keep a closed screen alive.
  std::weak_ptr<NotificationSettingViewController> weak = sharedAs<NotificationSettingViewController>();
  // A load that fails leaves the screen as it is; only Save says why it cannot go on.
  requestForScreen(
      sharedAs<NotificationSettingViewController>(), WebApiType::GetNotificationScheduled(),
      &DataViewModel::decodeNotificationSchedule,
      [weak](NotificationSettingViewController&, const NotificationTimeDataModel& reply) {
        NotificationSettingViewModel::relayScheduleReply(reply, std::nullopt, std::nullopt, scheduleHandler(weak));
      },
      [weak](NotificationSettingViewController& screen, const RequestFailure& failure) {
        // The state is settled here because handleScheduleReply returns early when it is given a
        // message. Only a transport failure counts as a failed load; any other failure ends as
        // loaded, with the screen's first values kept.
        screen.schedule.load = failure.transport ? ScheduleLoad::failedInTransport : ScheduleLoad::loaded;
        NotificationSettingViewModel::relayScheduleReply(std::nullopt, std::nullopt, failure.text, scheduleHandler(weak));
      },
      {.send = RouterSend::data, .whenOffline = [weak] {
         if (auto self = weak.lock()) self->showNoConnectionAlert();
       }});
}

NotificationSettingViewModel::Completion NotificationSettingViewController::scheduleHandler(
    std::weak_ptr<NotificationSettingViewController> weak) {
  // Adapts the view model's completion to a method of this screen. If the screen is gone when the
  // completion runs, the reply is dropped.
  return [weak](std::optional<std::string> message, std::optional<NotificationTimeDataModel> reply) {
    if (auto self = weak.lock()) self->handleScheduleReply(message, reply);
  };
}

void NotificationSettingViewController::handleScheduleReply(const std::optional<std::string>& message,
                                                            const std::optional<NotificationTimeDataModel>& reply) {
  // A load that fails keeps the screen's first values, without a word.
  if (message || !reply) return;
  schedule.load = ScheduleLoad::loaded;
  platform::Log::info("Notification schedule loaded");
  fillSchedule(reply->data);
}

// The road has put up "Please check network connection." with "Retry" and sends nothing; only
// Save says why it cannot go on.
void NotificationSettingViewController::showNoConnectionAlert() { schedule.load = ScheduleLoad::failedInTransport; }

void NotificationSettingViewController::fillSchedule(const NotificationTimeModel& model) {
  schedule.fill(model, platform::Date::now());
  // The baseline is taken after the fill, so what was just loaded does not count as a change.
  // Taken before it, every load that differs from the first values would show up as unsent.
  heldSchedule_ = scheduleWords();
  timeZoneTextField->setText(schedule.timeZone);
  fromTimeBtn->setTitle(schedule.startText, platform::UIControlStateNormal);
  toTimeBtn->setTitle(schedule.endText, platform::UIControlStateNormal);
  showChoice(schedule.isCustomTime);
}

void NotificationSettingViewController::showChoice(bool custom) {
  // The times are only hidden for All Day. showChoice leaves the schedule alone, so its callers
  // change the schedule themselves first.
  timeRangeView->setHidden(!custom);
  allDayBtn->setImage(platform::UIImage::named(custom ? "radio" : "selectedradio"), platform::UIControlStateNormal);
  customDaysBtn->setImage(platform::UIImage::named(custom ? "selectedradio" : "radio"), platform::UIControlStateNormal);
}

void NotificationSettingViewController::chooseAllDay() {
  schedule.chooseAllDay();
  showChoice(false);
}

void NotificationSettingViewController::chooseCustomWindow() {
  schedule.chooseCustomWindow();
  showChoice(true);
}

void NotificationSettingViewController::openStartTimePicker() {
  datePickerView->setHidden(false);
  // Both times share one picker; this flag tells applyPickedTime which of them Done is meant for.
  isFromTime = true;
}

void NotificationSettingViewController::openEndTimePicker() {
  // The end picker starts at the chosen start time: with a start of 09:00, nothing earlier than
  // 09:00 can be picked as the end.
  timePicker->setMinimumDate(schedule.fromTime);
  datePickerView->setHidden(false);
  isFromTime = false;
}

// The picker's date is not read, so the schedule and the button titles stay as they were. Only
// Done carries a picked time over.
void NotificationSettingViewController::cancelTimePicker() { datePickerView->setHidden(true); }

void NotificationSettingViewController::applyPickedTime() {
  datePickerView->setHidden(true);
  const platform::Date picked = timePicker->date();
  // The schedule and the button title are set from the same picked date, so what is shown and what
  // Save sends stay in step.
  if (isFromTime) {
    schedule.pickStart(picked);
    fromTimeBtn->setTitle(NotificationScheduleRules::buttonText(picked), platform::UIControlStateNormal);
  } else {
    schedule.pickEnd(picked);
    toTimeBtn->setTitle(NotificationScheduleRules::buttonText(picked), platform::UIControlStateNormal);
  }
}

void NotificationSettingViewController::openTimeZonePicker() {
  // The picker reports back through didPickTimeZone, with this controller as its delegate.
  auto picker = platform::TimeZonePickerViewController::makePicker(
      std::static_pointer_cast<platform::TimeZonePickerDelegate>(sharedAs<NotificationSettingViewController>()));
  present(picker, true);
}

void NotificationSettingViewController::didPickTimeZone(platform::TimeZonePickerViewController& picker,
                                                        const platform::TimeZone& zone) {
  timeZoneTextField->setText(zone.identifier());
  platform::Log::info("Time zone picked: " + zone.identifier());
  // The zone is kept as its identifier, such as "Europe/Berlin", and is part of scheduleWords, so
  // picking another zone makes the schedule unsent until it is saved.
  schedule.timeZone = zone.identifier();
  // A picker inside a navigation controller is dismissed through that container; one presented by
  // itself dismisses itself.
  if (auto navigation = picker.navigationController()) {
    navigation->dismiss(true);
  } else {
    picker.dismiss(true);
  }
}

void NotificationSettingViewController::validateAndSaveSchedule() {
  // A problem reported by prepareSave ends the Save with an alert, before any key is looked up or
  // any request is made.
  if (auto problem = schedule.prepareSave()) return showAlert(*problem, "", "Ok");
  sendSchedule();
}

// The schedule is one thing: before a Save in doubt goes again the screen reads the stored window.
// It holds the window sent: told saved where the choice is the same now, else the choice goes as a
// new Save; it does not: the choice goes under the same key; the read failing too, nothing goes.
void NotificationSettingViewController::sendSchedule() {
  // The key is looked up by the call's name alone, not by the chosen times, so a changed choice
  // still meets the doubt left by an earlier Save.
  const auto key = ThingKeys::of({"AddNotificationSchedule"});
  // What went, as this screen sent it; from an earlier screen or before a restart, the choice now.
  const auto sent = sentSchedule_.value_or(schedule.body());
  askBeforeSending<NotificationSettingViewController, NotificationTimeDataModel>(
      sharedAs<NotificationSettingViewController>(), key, readOfSchedule(sent),
      [key](NotificationSettingViewController& screen) { screen.postSchedule(key); },
      [key, sent](NotificationSettingViewController& screen) {
        // Say 09:00 to 17:00 was sent and its reply lost, and the read finds it stored. If the
        // screen still shows 09:00 to 17:00 it is told saved; if the end is now 18:00 the bodies
        // differ and the new choice is posted.
        if (screen.schedule.body() == sent) return screen.showFoundSaved();
        screen.postSchedule(key);
      },
      [](NotificationSettingViewController& screen) { showInDoubtAlert(screen); });
}

void NotificationSettingViewController::postSchedule(const std::shared_ptr<SubmissionKey>& key) {
  // Recorded before the request leaves, so if no reply comes the next Save knows which body to
  // look for.
  sentSchedule_ = schedule.body();
  sent_.leaving(key, scheduleWords());
  requestForScreen(
      sharedAs<NotificationSettingViewController>(), WebApiType::AddNotificationSchedule(*sentSchedule_),
      &DataViewModel::decodeAddNotificationSchedule,
      [](NotificationSettingViewController& screen, NotificationTimeDataModel reply) { screen.showSaved(reply.data); },
      [key, sent = *sentSchedule_](NotificationSettingViewController& screen, const RequestFailure& failure) {
        // A stated failure is shown in its own words and needs no read of the stored window.
        if (failure.stated) return showAlert(failure.text, "", "Ok");
        // No reply: the window may be stored, and the read tells.
        tellSubmitInDoubt<NotificationSettingViewController, NotificationTimeDataModel>(
            screen.sharedAs<NotificationSettingViewController>(), key, screen.readOfSchedule(sent),
            [](NotificationSettingViewController& alive) { alive.showFoundSaved(); });
      },
      {.submission = key});
}

ReadBackRequest<NotificationSettingViewController, NotificationTimeDataModel>
NotificationSettingViewController::readOfSchedule(const std::map<std::string, std::string>& sent) {
  return {.read = routerStart(WebApiType::GetNotificationScheduled(), RouterSend::data),
          .decode = &DataViewModel::decodeNotificationSchedule,
          .shows = [sent](NotificationSettingViewController&, const NotificationTimeDataModel& stored) {
            // The stored window is checked against the body that was sent, not against the screen,
            // and the read leaves `schedule` untouched.
            return HeldThere{.recordHeld = holdsSchedule(stored.data, sent)};
          }};
}

void NotificationSettingViewController::showFoundSaved() {
  // Builds the success reply that never arrived, filling the two fields showSaved looks at, so
  // both ways of learning of a Save end alike.
  NotificationTimeModel saved;
  saved.isSuccess = true;
  saved.responseMessage = scheduleSavedText;
  showSaved(saved);
}

void NotificationSettingViewController::showSaved(const NotificationTimeModel& reply) {
  const std::string title = reply.responseMessage.value_or("Something went wrong, please try again.");
  // A reply without a success flag counts as not saved: the alert is shown, the baseline stays and
  // the screen remains open.
  if (!reply.isSuccess.value_or(false)) return showAlert(title, "", "Ok");
  // The current text becomes the baseline, so unsentThings has nothing to report once the Save is
  // confirmed.
  heldSchedule_ = scheduleWords();
  std::weak_ptr<NotificationSettingViewController> weak = sharedAs<NotificationSettingViewController>();
  // The screen closes only when OK is tapped. The alert's action holds it weakly, since the screen
  // may be gone by then.
  showAlertWithAction(title, "", "OK", [weak] {
    auto self = weak.lock();
    if (!self) return;
    if (auto navigation = self->navigationController()) navigation->popViewController(true);
  });
}

void NotificationSettingViewController::backBtnTapped() {
  if (auto navigation = navigationController()) navigation->popViewController(true);
}

}  // namespace app
