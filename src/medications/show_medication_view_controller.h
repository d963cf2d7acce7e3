#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/controls/button.h"
#include "platform/ui/controls/date_picker.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/text/text_field.h"
#include "platform/ui/text/text_view.h"
#include "platform/ui/view_controller.h"
#include "src/base/unsent_words.h"
#include "src/components/form_submission.h"
#include "src/components/read_back.h"
#include "src/network/records/medication_data_model.h"
#include "src/network/records/forgot_pass_model.h"
#include "src/network/reply_callbacks.h"

namespace app {

// One current medication, read-only until Edit; then an end date can be picked and saved.
class ShowMedicationViewController : public platform::UIViewController, public HoldsParticipantWords {
 public:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void setUpView();
  void showMedication();
  void updateEndDate(const std::string& endDate);
  void showSuccessAlert(const std::string& title);
  void doneAction();

  void editBtnAction();
  void openDatePicker();
  void cancelBtnAction();
  void saveBtnAction();
  void backBtnAction();
  void notificationBtnAction();

  std::shared_ptr<platform::UIDatePicker> datePicker;
  std::shared_ptr<platform::UIView> datePickerView;
  std::shared_ptr<platform::UIButton> selectEndDateBtn;
  std::shared_ptr<platform::UILabel> selendDateLbl;
  std::shared_ptr<platform::UITextField> startDateField;
  std::shared_ptr<platform::UITextField> freqField;
  std::shared_ptr<platform::UITextField> condField;
  std::shared_ptr<platform::UILabel> medicineNameLbl;
  std::shared_ptr<platform::UITextView> supplementsTextView;
  std::shared_ptr<platform::UIButton> saveBtn;
  std::shared_ptr<platform::UILabel> startDateLbl;
  std::shared_ptr<platform::UILabel> endDateLbl;
  std::shared_ptr<platform::UILabel> condLbl;
  std::shared_ptr<platform::UILabel> freLbl;
  std::shared_ptr<platform::UILabel> nameOfSuppLbl;
  std::shared_ptr<platform::UIImageView> medImg;
  std::shared_ptr<platform::UIView> medImgView;
  std::shared_ptr<platform::UIView> bgView;
  std::shared_ptr<platform::UILabel> titleLbl;
  std::shared_ptr<platform::UIButton> editBtn;
  std::shared_ptr<platform::UIButton> backBtn;
  std::shared_ptr<platform::UIButton> notificationBtn;
  std::shared_ptr<platform::UIButton> cancelBtn;
  std::shared_ptr<platform::UIButton> doneBtn;

  std::optional<Archived> currentArrData;
  // Decimal milliseconds since 1970 of the confirmed end date; empty until one is confirmed.
  std::string editedEndDate;

  // An end date picked and not yet stored.
  std::vector<UnsentThing> unsentThings() const override;

 private:
  // The end date as the participant knows it: "end date for" 'Demo mild steroid cream'.
  UnsentThing endDateNamed(SendOutcome outcome) const;
  std::shared_ptr<SubmissionKey> endDateKey() const;
  // Sends `endDate` under `key`.
  void postEndDate(const std::string& endDate, const std::shared_ptr<SubmissionKey>& key);
  // The read of the participant's medicines, which shows `endDate` stored for this one or not.
  ReadBackRequest<ShowMedicationViewController, MedicationDataModel> readOfEndDate(const std::string& endDate);

  // The end dates this screen sent under the medicine's key, or found stored as an earlier screen
  // sent them, the last as `latest()`.
  WordsSent sent;
};

// The supplements one per line, each followed by a line break; "No Supplements" without a list.
std::string supplementsText(const std::optional<std::vector<std::optional<std::string>>>& supplements);

}  // namespace app
