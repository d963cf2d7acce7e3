#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/layout_constraint.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/date_picker.h"
#include "platform/ui/label.h"
#include "platform/ui/text/text_field.h"
#include "platform/ui/text/text_view.h"
#include "src/app/base_view_controller.h"
#include "src/medications/medicine_view_model.h"
#include "src/base/unsent_words.h"

namespace app {

// A form for a medicine the participant takes: name, dosage, course, date, area and issues. It
// checks that every entry is filled and builds the record; it sends nothing.
class AddMedicineViewController : public BaseViewController, public HoldsParticipantWords {
 public:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  void setUpView();
  void keyboardWillAppear();
  void dateBtnAction();
  void doneAction();
  void cancelBtnAction();
  void addMedicineBtnAction();
  void saveMedicine(const std::map<std::string, std::string>& record);
  void backBtnAction();
  void notificationBtnAction();
  // Whatever is entered: nothing here reaches the back end.
  std::vector<UnsentThing> unsentThings() const override;

  std::shared_ptr<platform::UIView> bgView;
  std::shared_ptr<platform::UILabel> titleLbl;
  std::shared_ptr<platform::UILabel> medicineNameLbl;
  std::shared_ptr<platform::UITextField> medicineField;
  std::shared_ptr<platform::UILabel> dosageLbl;
  std::shared_ptr<platform::UITextField> dosageField;
  std::shared_ptr<platform::UILabel> programLbl;
  std::shared_ptr<platform::UITextField> programField;
  std::shared_ptr<platform::UILabel> dateAdminLbl;
  std::shared_ptr<platform::UITextField> dateAminField;
  std::shared_ptr<platform::UIButton> dateBtn;
  std::shared_ptr<platform::UILabel> affecedAreaLbl;
  std::shared_ptr<platform::UITextField> affectedAreaField;
  std::shared_ptr<platform::UILabel> issueLabel;
  std::shared_ptr<platform::UITextField> descTextField;
  std::shared_ptr<platform::UIView> addDescView;
  std::shared_ptr<platform::UITextView> issuTexView;
  // The issue text's height: none while the form adds a medicine.
  std::shared_ptr<platform::NSLayoutConstraint> textViewHeight;
  std::shared_ptr<platform::UIButton> submitBtn;
  std::shared_ptr<platform::UIView> datePickerView;
  std::shared_ptr<platform::UIDatePicker> medicineDatePicker;
  std::shared_ptr<platform::UIButton> doneBtn;
  std::shared_ptr<platform::UIButton> cancelBtn;
  std::shared_ptr<platform::UIButton> backBtn;
  std::shared_ptr<platform::UIButton> notificationBtn;

  bool isViewing = false;
  MedicineViewModel viewModel;
  // When the medicine was administered, in the record's format; empty until chosen.
  std::string medicineStartDate;
  // The last record built, kept for the participant's session only.
  std::optional<std::map<std::string, std::string>> savedRecord;

 private:
  std::optional<platform::NotificationCenter::Token> keyboardObserver_;
};

}  // namespace app
