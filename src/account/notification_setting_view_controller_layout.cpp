/*
 * Builds the schedule screen's views in code on a 390 by 844 canvas and stores the controls in the
 * controller's fields, which viewDidLoad then styles and binds. The cards and time buttons come
 * from two helpers, and their frames are fixed numbers that depend on each other. The time range
 * and the picker panel start hidden and are shown by the controller when needed.
 */
#include "platform/ui/label.h"
#include "src/account/notification_setting_view_controller.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"
#include "src/components/screen_header.h"

namespace app {

using platform::CGRect;

namespace {

// A choice row: its radio button and its caption. The button is the whole card, its circle at the
// left and the caption inside it, so a touch anywhere on the card chooses it.
std::shared_ptr<platform::UIView> makeChoice(double top, const std::string& caption,
                                             const std::shared_ptr<platform::UIButton>& radio) {
  auto row = std::make_shared<platform::UIView>(CGRect{24, top, 342, 56});
  row->setBackgroundColor(platform::UIColor::white());
  // The row's bounds start at 0,0, so the button covers the full 342 by 56 card whatever `top` is.
  // The frame it was made with is replaced here.
  radio->setFrame(row->bounds());
  radio->contentHorizontalAlignment = platform::UIControlContentHorizontalAlignment::left;
  radio->contentEdgeInsets = {12, 16, 12, 12};
  // The caption starts at 56 to leave room for the circle, which is inset 16 from the left, and
  // ends at 326, inside the 342 wide card.
  auto label = makeLabel(CGRect{56, 14, 270, 28}, caption, "");
  label->setTextColor(appNavy());
  label->setFont(screenFont("Roboto-Medium", 17));
  radio->addSubview(label);
  row->addSubview(radio);
  return row;
}

std::shared_ptr<platform::UIButton> makeTimeButton(double left, const std::string& identifier) {
  // "00:00" stands until a loaded schedule or a picked time replaces the title.
  auto button = makeButton(CGRect{left, 40, 140, 40}, "00:00", identifier);
  button->setBackgroundColor(appCyan());
  return button;
}

}  // namespace

void NotificationSettingViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  root->setBackgroundColor(appOffWhite());
  setView(root);
  auto header = makeScreenHeader("Notification Schedule", "titleLbl", HeaderBell::none);
  backBtn = header.backButton;
  auto zoneCaption = makeLabel(CGRect{24, 116, 342, 22}, "Time Zone", "timeZoneCaption");
  zoneCaption->setTextColor(appNavy());
  timeZoneTextField = std::make_shared<platform::UITextField>(CGRect{24, 142, 342, 40});
  timeZoneTextField->setAccessibilityIdentifier("timeZoneTextField");
  timeZoneTextField->textColor = appNavy();
  timeZoneTextField->setBackgroundColor(platform::UIColor::white());
  // Lies over the field, which only shows the zone: a tap anywhere on it opens the picker.
  timeZoneBtn = makeButton(CGRect{24, 142, 342, 40}, "", "timeZoneBtn");
  allDayBtn = makeButton(CGRect::zero(), "", "allDayBtn");
  customDaysBtn = makeButton(CGRect::zero(), "", "customDaysBtn");
  // The cards are 56 high, so this one ends at 260 and the next starts at 272, a gap of 12. Moving
  // one means moving everything below it.
  allDaySelectionView = makeChoice(204, "All Day", allDayBtn);
  customSelectionView = makeChoice(272, "Custom", customDaysBtn);

  timeRangeView = std::make_shared<platform::UIView>(CGRect{24, 344, 342, 110});
  timeRangeSubView = std::make_shared<platform::UIView>(CGRect{0, 0, 342, 100});
  timeRangeSubView->setBackgroundColor(platform::UIColor::white());
  auto fromCaption = makeLabel(CGRect{16, 10, 140, 24}, "Start Time", "fromCaption");
  auto toCaption = makeLabel(CGRect{186, 10, 140, 24}, "End Time", "toCaption");
  // With a width of 140 the buttons span 16 to 156 and 186 to 326, which leaves 16 free at both
  // edges of the 342 wide panel.
  fromTimeBtn = makeTimeButton(16, "fromTimeBtn");
  toTimeBtn = makeTimeButton(186, "toTimeBtn");
  for (const auto& caption : {fromCaption, toCaption}) caption->setTextColor(appNavy());
  // The list type is spelled out because labels and buttons are different pointer types, from
  // which a plain braced list could not deduce one.
  for (const std::shared_ptr<platform::UIView>& child :
       std::initializer_list<std::shared_ptr<platform::UIView>>{fromCaption, toCaption, fromTimeBtn, toTimeBtn}) {
    timeRangeSubView->addSubview(child);
  }
  timeRangeView->addSubview(timeRangeSubView);
  timeRangeView->setHidden(true);

  saveBtn = makeButton(CGRect{24, 480, 342, 52}, "Save", "saveBtn");
  saveBtn->setBackgroundColor(appCyan());

  // The panel ends at 560 + 284 = 844, the bottom edge of the root, and starts below the Save
  // button, which ends at 532.
  datePickerView = std::make_shared<platform::UIView>(CGRect{0, 560, 390, 284});
  datePickerView->setBackgroundColor(platform::UIColor::white());
  cancelBtn = makeButton(CGRect{16, 8, 100, 36}, "Cancel", "cancelBtn");
  doneBtn = makeButton(CGRect{274, 8, 100, 36}, "Done", "doneBtn");
  for (const auto& button : {cancelBtn, doneBtn}) button->setTitleColor(appNavy(), platform::UIControlStateNormal);
  timePicker = std::make_shared<platform::UIDatePicker>(CGRect{0, 52, 390, 216});
  timePicker->datePickerMode = platform::UIDatePicker::Mode::time;
  timePicker->setAccessibilityIdentifier("timePicker");
  datePickerView->addSubview(cancelBtn);
  datePickerView->addSubview(doneBtn);
  datePickerView->addSubview(timePicker);
  datePickerView->setHidden(true);

  // Later children lie above earlier ones, so timeZoneBtn must follow timeZoneTextField to receive
  // its taps.
  for (const std::shared_ptr<platform::UIView>& child : std::initializer_list<std::shared_ptr<platform::UIView>>{
           header.view, zoneCaption, timeZoneTextField, timeZoneBtn, allDaySelectionView, customSelectionView,
           timeRangeView, saveBtn, datePickerView}) {
    root->addSubview(child);
  }
}

}  // namespace app
