#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/controls/button.h"
#include "platform/ui/controls/date_picker.h"
#include "platform/ui/packages/time_zone_picker.h"
#include "platform/ui/text/text_field.h"
#include "platform/ui/view_controller.h"
#include "src/account/notification_setting_view_model.h"
#include "src/components/form_submission.h"
#include "src/components/read_back.h"
#include "src/account/notification_schedule_rules.h"
#include "src/network/records/notification_time_data_model.h"
#include "src/base/unsent_words.h"

namespace app {

// The daily window in which study notifications may come: all day or between two times, in a
// chosen time zone. Reads the stored window on opening; Save sends the choice.
class NotificationSettingViewController : public platform::UIViewController, public platform::TimeZonePickerDelegate,
                                          public HoldsParticipantWords {
 public:
  NotificationSettingViewController();

  void loadView() override;
  void viewDidLoad() override;

  void setUpScreen();
  void limitTimePicker();
  void loadSchedule();
  // The stored schedule's outcome: the schedule shown, or the screen as it was after a message.
  void handleScheduleReply(const std::optional<std::string>& message,
                           const std::optional<NotificationTimeDataModel>& reply);
  static NotificationSettingViewModel::Completion scheduleHandler(std::weak_ptr<NotificationSettingViewController> weak);
  void showNoConnectionAlert();
  void fillSchedule(const NotificationTimeModel& model);
  void chooseAllDay();
  void chooseCustomWindow();
  void openStartTimePicker();
  void openEndTimePicker();
  void cancelTimePicker();
  void applyPickedTime();
  void openTimeZonePicker();
  void didPickTimeZone(platform::TimeZonePickerViewController& picker, const platform::TimeZone& zone) override;
  void validateAndSaveSchedule();
  void sendSchedule();
  // Sends the choice now under `key`.
  void postSchedule(const std::shared_ptr<SubmissionKey>& key);
  // The read of the stored window, which holds the Save that sent `sent` or not.
  ReadBackRequest<NotificationSettingViewController, NotificationTimeDataModel> readOfSchedule(
      const std::map<std::string, std::string>& sent);
  // A read showed the choice stored: told saved, as its reply would have.
  void showFoundSaved();
  void showSaved(const NotificationTimeModel& reply);
  void backBtnTapped();
  // The window chosen here that the back end does not hold yet.
  std::vector<UnsentThing> unsentThings() const override;

  std::shared_ptr<platform::UITextField> timeZoneTextField;
  std::shared_ptr<platform::UIButton> timeZoneBtn;
  std::shared_ptr<platform::UIView> allDaySelectionView;
  std::shared_ptr<platform::UIView> customSelectionView;
  std::shared_ptr<platform::UIButton> allDayBtn;
  std::shared_ptr<platform::UIButton> customDaysBtn;
  std::shared_ptr<platform::UIView> timeRangeView;
  std::shared_ptr<platform::UIView> timeRangeSubView;
  std::shared_ptr<platform::UIButton> fromTimeBtn;
  std::shared_ptr<platform::UIButton> toTimeBtn;
  std::shared_ptr<platform::UIButton> saveBtn;
  std::shared_ptr<platform::UIView> datePickerView;
  std::shared_ptr<platform::UIDatePicker> timePicker;
  std::shared_ptr<platform::UIButton> cancelBtn;
  std::shared_ptr<platform::UIButton> doneBtn;
  std::shared_ptr<platform::UIButton> backBtn;

  NotificationScheduleRules schedule;
  bool isFromTime = false;

 private:
  void bindActions();
  void showChoice(bool custom);
  // The choice, the two times and the zone as one text.
  std::string scheduleWords() const;

  // The schedule as the back end holds it: as loaded, then as saved.
  std::string heldSchedule_;
  WordsSent sent_;
  // The body of the last Save this screen sent.
  std::optional<std::map<std::string, std::string>> sentSchedule_;
};

}  // namespace app
