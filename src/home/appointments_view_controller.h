#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/date.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/date_picker.h"
#include "platform/ui/controls/segmented_control.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/tables/table_view.h"
#include "platform/ui/text/text_field.h"
#include "src/app/base_view_controller.h"
#include "src/components/form_submission.h"
#include "src/components/submit_in_doubt.h"
#include "src/network/listed_things.h"
#include "src/home/appointment_form.h"
#include "src/home/appointment_times.h"
#include "src/home/appointments_view_model.h"
#include "src/network/records/forgot_pass_model.h"

namespace app {

// Books an appointment with a member of the study team, or sends an existing one again.
class AppointmentsViewController : public BaseViewController,
                                   public platform::UITableViewDataSource,
                                   public platform::UITableViewDelegate,
                                   public HoldsParticipantWords {
 public:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

  void openDropDownBtnAction();
  void dateBtnAction();
  void startTimeBtnAction();
  void endTimeBtnAction();
  void doneAction();
  void cancelBtnAction();
  void termsBtnAction();
  void segmentedControlValueChanged();
  void createEventBtnAction();
  void notificationBtnAction();
  void backBtnAction();
  void keyboardWillAppear();

  int numberOfRowsInSection(platform::UITableView& table, int section) override;
  std::shared_ptr<platform::UITableViewCell> cellForRowAt(platform::UITableView& table,
                                                          platform::IndexPath indexPath) override;
  void didSelectRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;

  void setUpView();
  void selectFrequencySegment();
  // The moment's time text, "hh:mm a"; its day becomes `dateData` and the moment the last one read.
  std::string splitAppointmentDate(const std::optional<platform::Date>& moment);
  void setUpMemberList();
  void frequencyChanged(platform::UISegmentedControl& control);
  void fetchStudyTeam();
  // The completion of the study team's reply: an alert for a text, the members otherwise.
  AppointmentsViewModel::Completion studyTeamLoaded();
  void showSuccessAlert();
  void refreshStartAndEndDates();
  void applyPickedDate();
  void applyTwelveHourWindow();
  void saveAppointment(const std::string& title);

  std::shared_ptr<platform::UITextField> titleTextField;
  std::shared_ptr<platform::UITextField> noteTextField;
  std::shared_ptr<platform::UITextField> memberNameField;
  std::shared_ptr<platform::UIButton> selectTeamMemberBtn;
  std::shared_ptr<platform::UITableView> tableView;
  std::shared_ptr<platform::UIButton> selDateBtn;
  std::shared_ptr<platform::UIButton> startTimeBtn;
  std::shared_ptr<platform::UIButton> endTimeBtn;
  std::shared_ptr<platform::UILabel> appointDateLbl;
  std::shared_ptr<platform::UILabel> startTimeLbl;
  std::shared_ptr<platform::UILabel> endTimeLbl;
  std::shared_ptr<platform::UIView> datePickerView;
  std::shared_ptr<platform::UIDatePicker> appointmentDatePicker;
  std::shared_ptr<platform::UIButton> doneBtn;
  std::shared_ptr<platform::UIButton> cancelBtn;
  std::shared_ptr<platform::UIButton> termsBtn;
  std::shared_ptr<platform::UIImageView> termImgCheck;
  std::shared_ptr<platform::UISegmentedControl> freqSegmentControl;
  std::shared_ptr<platform::UIButton> createEvent;
  std::shared_ptr<platform::UIButton> backBtn;
  std::shared_ptr<platform::UIButton> notificationBtn;

  bool isNewAppointment = false;
  std::vector<StudyTeamListModel> studyTeamArr;
  AppointmentsViewModel viewModel;
  std::string frequencyStr = "One Time";
  bool isTermsChecked = false;
  std::string isSelectedField;
  std::string titleData;
  std::string descriptionStr;
  std::string memberEmail;
  std::string appointmentID;
  std::string dateData;
  // Handed over as the day list's texts, with their offset; then what the form sends.
  std::string startDate;
  std::string endDate;
  // The same times handed over without their offset.
  std::string startDateA;
  std::string endDateA;
  // The end, else the start, handed over; before now, the appointment cannot be sent again.
  platform::Date existingStartDate = platform::Date::now();
  // The appointment made or updated here, until the form is closed.
  FormSubmission submission{std::string(appointmentForm)};
  // The words typed and not yet stored.
  std::vector<UnsentThing> unsentThings() const override;
  // What the participant taps to send the form: "CREATE NEW TASK", "UPDATE TASK" for an edit.
  const platform::UIButton& sendingButton() const { return *createEvent; }

 private:
  // Everything the form holds, as its Create sends it.
  std::string formWords() const;
  // Everything the form shows the participant chose: the words, the member, the day, both times,
  // how often and the twelve-hour box.
  std::string shownForm() const;
  void openPicker(const std::string& field, platform::UIDatePicker::Mode mode);
  void showSaveOutcome(const ForgotPassDataModel& reply);
  void sendAppointment(const AppointmentDraft& draft, const std::shared_ptr<SubmissionKey>& key);
  // No reply told how the save `sent` ended: the calendar is read before anything is told.
  void readBackAppointment(const AppointmentDraft& sent);
  FormGiving giving(const AppointmentDraft& draft) const;
  static ThingShown<CalendarDataModel> editShown(const AppointmentDraft& draft);
  // Shows the end time, with the end's day when it lies after the start's.
  void showEndTime(std::string timeText);
  platform::NotificationCenter::Token keyboardObserver_;
  // The start and end handed over, as the moments they are.
  AppointmentTimes times_;
  // How many days after the start's the end lies.
  AppointmentWindow window_;
  // The end time as picked, "hh:mm a"; the label may show its day as well.
  std::string endTimeText_;
  // The form as it opened: new and empty, or the appointment as the back end holds it.
  std::string openedForm_;
};

}  // namespace app
