#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/components/screen_header.h"
#include "src/home/appointments_view_controller.h"

namespace app {

using platform::CGRect;
using platform::UIColor;

namespace {

std::shared_ptr<platform::UITextField> makeField(CGRect frame, const std::string& placeholder,
                                                 const std::string& identifier) {
  auto field = std::make_shared<platform::UITextField>(frame);
  field->setPlaceholder(placeholder);
  field->setAccessibilityIdentifier(identifier);
  field->setBackgroundColor(UIColor::white());
  field->textColor = appNavy();
  return field;
}

}  // namespace

void AppointmentsViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  root->setBackgroundColor(appOffWhite());
  setView(root);
  // The band has no title: the fields below say what the screen is for.
  auto header = makeScreenHeader("", "titleLbl", HeaderBell::shown);
  backBtn = header.backButton;
  notificationBtn = header.notificationButton;
  titleTextField = makeField(CGRect{20, 108, 350, 44}, "Title", "titleTextField");
  noteTextField = makeField(CGRect{20, 160, 350, 44}, "Description", "noteTextField");
  // The member field has the row to itself: a reopened appointment shows the whole reference it was
  // booked with, an address and the name.
  memberNameField = makeField(CGRect{20, 212, 350, 44}, "Study team member", "memberNameField");
  selectTeamMemberBtn = makeButton(CGRect{270, 262, 100, 36}, "Choose", "selectTeamMemberBtn");
  selectTeamMemberBtn->setBackgroundColor(appCyan());

  selDateBtn = makeButton(CGRect{20, 316, 120, 32}, "Date", "selDateBtn");
  startTimeBtn = makeButton(CGRect{20, 358, 120, 32}, "Start time", "startTimeBtn");
  endTimeBtn = makeButton(CGRect{20, 400, 120, 32}, "End time", "endTimeBtn");
  for (const auto& button : {selDateBtn, startTimeBtn, endTimeBtn}) {
    button->setTitleColor(appNavy(), platform::UIControlStateNormal);
    button->setBackgroundColor(UIColor::clear());
  }
  appointDateLbl = makeLabel(CGRect{150, 316, 220, 32}, "", "appointDateLbl");
  startTimeLbl = makeLabel(CGRect{150, 358, 220, 32}, "", "startTimeLbl");
  endTimeLbl = makeLabel(CGRect{150, 400, 220, 32}, "", "endTimeLbl");

  termImgCheck = std::make_shared<platform::UIImageView>(CGRect{20, 454, 24, 24});
  termsBtn = makeButton(CGRect{52, 450, 318, 32}, "End twelve hours after the start", "termsBtn");
  freqSegmentControl = std::make_shared<platform::UISegmentedControl>(std::vector<std::string>{"One Time", "Daily", "Weekly"});
  freqSegmentControl->setFrame(CGRect{20, 498, 350, 34});
  freqSegmentControl->setAccessibilityIdentifier("freqSegmentControl");
  createEvent = makeButton(CGRect{20, 556, 350, 52}, "CREATE NEW TASK", "createEvent");

  tableView = std::make_shared<platform::UITableView>(CGRect{20, 304, 350, 180});
  tableView->setAccessibilityIdentifier("memberList");
  tableView->setBackgroundColor(UIColor::white());

  datePickerView = std::make_shared<platform::UIView>(CGRect{0, 560, 390, 284});
  datePickerView->setBackgroundColor(UIColor::white());
  cancelBtn = makeButton(CGRect{10, 6, 90, 32}, "Cancel", "cancelBtn");
  doneBtn = makeButton(CGRect{290, 6, 90, 32}, "Done", "doneBtn");
  for (const auto& button : {cancelBtn, doneBtn}) button->setTitleColor(appNavy(), platform::UIControlStateNormal);
  appointmentDatePicker = std::make_shared<platform::UIDatePicker>(CGRect{0, 44, 390, 236});
  appointmentDatePicker->setAccessibilityIdentifier("appointmentDatePicker");
  datePickerView->addSubview(cancelBtn);
  datePickerView->addSubview(doneBtn);
  datePickerView->addSubview(appointmentDatePicker);

  for (const std::shared_ptr<platform::UIView>& child : std::initializer_list<std::shared_ptr<platform::UIView>>{
           header.view, titleTextField, noteTextField, memberNameField, selectTeamMemberBtn,
           selDateBtn, startTimeBtn, endTimeBtn, appointDateLbl, startTimeLbl, endTimeLbl, termImgCheck, termsBtn,
           freqSegmentControl, createEvent, tableView, datePickerView}) {
    root->addSubview(child);
  }
}

}  // namespace app
