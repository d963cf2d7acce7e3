#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/controls/button.h"
#include "platform/ui/controls/date_picker.h"
#include "platform/ui/label.h"
#include "platform/ui/text/text_field.h"
#include "platform/ui/text/text_view.h"
#include "platform/ui/view_controller.h"
#include "src/base/unsent_words.h"
#include "src/components/form_submission.h"
#include "src/components/read_back.h"
#include "src/medications/drug_log_entry_form.h"
#include "src/network/records/study_drug_log_listing_model.h"
#include "src/network/records/failure_model.h"

namespace app {

// One scheduled study-drug dose with its instruction; records when, where and with which comment
// it was taken, or shows the recorded dose read-only.
class SaveDrugLogViewController : public platform::UIViewController, public HoldsParticipantWords {
 public:
  void loadView() override;
  void viewDidLoad() override;

  void setUpView();
  void showSelectedDrugLog();
  void showDatePicker();
  void showTimePicker();
  void setTodayDate();
  void setCurrentTime();
  void submitDrugLog();

  void todayAction();
  void nowAction();
  void datePickerShowingAction();
  void timePickerShowingAction();
  void submitAction();
  void backAction();
  // The dose filled in and not yet recorded.
  std::vector<UnsentThing> unsentThings() const override;
  // The dose is recorded: told with `message`, and the screen closes on OK.
  void doseRecorded(const std::string& message);
  // No reply told how a Submit of `body` under `key` ended: the drug log is read before anything
  // is told.
  void readBackDose(const TextParameters& body, const std::shared_ptr<SubmissionKey>& key);
  // The read of the drug log that tells whether its entry holds the dose `body` records; none
  // without a participant signed in.
  std::optional<ReadBackRequest<SaveDrugLogViewController, StudyDrugLogListingModel>> doseRead(
      const TextParameters& body) const;

  std::optional<StudyDrugLogData> selectedDrugLog;
  DrugLogEntryForm form;
  bool isFilled = false;
  std::shared_ptr<platform::UILabel> dateTitleLabel;
  std::shared_ptr<platform::UILabel> dateValueLabel;
  std::shared_ptr<platform::UILabel> kitNumberLabel;
  std::shared_ptr<platform::UILabel> locationTitle;
  std::shared_ptr<platform::UITextField> locationField;
  std::shared_ptr<platform::UILabel> dateTitle;
  std::shared_ptr<platform::UITextField> dateField;
  std::shared_ptr<platform::UIButton> todayButton;
  std::shared_ptr<platform::UIButton> datePickerButton;
  std::shared_ptr<platform::UILabel> timeTitle;
  std::shared_ptr<platform::UITextField> timeField;
  std::shared_ptr<platform::UIButton> nowButton;
  std::shared_ptr<platform::UIButton> timePickerButton;
  std::shared_ptr<platform::UILabel> commentsTitle;
  std::shared_ptr<platform::UITextView> commentsTextView;
  std::shared_ptr<platform::UIButton> submitButton;
  std::shared_ptr<platform::UIButton> backButton;

 private:
  // The dose as the participant knows it: "study-drug dose" 'Week 1'.
  UnsentThing doseNamed(SendOutcome outcome) const;
  // Everything the form holds, as its Submit sends it.
  std::string formWords() const;
  WordsSent sent;
  void sendDose(const TextParameters& body, const std::shared_ptr<SubmissionKey>& key);
  void presentDateTimePicker(platform::UIDatePicker::Mode mode);
  void disableDateAndTimeButtons();
  void applyPickedDate(platform::UIDatePicker::Mode mode, platform::Date picked);
};

// The instruction shown above the form, as HTML: which kit, on which date, for which week.
std::string drugLogInstructionHTML(const StudyDrugLogData& entry);

}  // namespace app
