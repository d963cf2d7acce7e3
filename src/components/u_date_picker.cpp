/*
 * Shows date wheels in a sheet at the bottom of the screen and hands back the chosen date or none.
 * The view turns Done, Cancel and a tap above the sheet into one call of its completion. The
 * controller installs that completion: it calls willDisappear, dismisses itself, then calls
 * didDisappear with the same date. Until then it can report a date turned to but not confirmed, by
 * comparing the wheels with the date they were set to.
 */
#include "src/components/u_date_picker.h"

#include "platform/ui/gestures/gesture_recognizer.h"
#include "src/base/date_helpers.h"

namespace app {

using platform::CGFloat;

// Two steps, because buildViews takes a weak reference to the view and that needs a shared pointer
// to own it first.
std::shared_ptr<UDatePickerView> UDatePickerView::make(platform::CGRect frame) {
  auto view = std::make_shared<UDatePickerView>(frame);
  view->buildViews();
  return view;
}

UDatePickerView::UDatePickerView(platform::CGRect frame) : UIView(frame), date_(platform::Date::now()) {}

// Sets the starting date and the wheels together. Turning the wheels does not change date_, which
// is what lets unsentThings notice a turn.
void UDatePickerView::setDate(platform::Date date) {
  date_ = date;
  datePicker->setDate(date, false);
}

void UDatePickerView::buildViews() {
  addSubview(widgetView);
  blurView->setAutoresizingMask(platform::UIViewAutoresizingFlexibleWidth |
                                platform::UIViewAutoresizingFlexibleHeight);
  blurView->setBackgroundColor(platform::UIColor::white(0.97, 0.8));
  widgetView->addSubview(blurView);

  addSubview(blankView);
  // The view owns the controls that hold these closures, so a strong reference here would keep the
  // view alive for good.
  std::weak_ptr<UDatePickerView> weak = sharedAs<UDatePickerView>();
  blankView->addGestureRecognizer(
      std::make_shared<platform::UITapGestureRecognizer>([weak](platform::UIGestureRecognizer&) {
        if (auto self = weak.lock()) self->handleBlankView();
      }));

  widgetView->addSubview(datePicker);
  datePicker->datePickerMode = platform::UIDatePicker::Mode::date;
  datePicker->setDate(date_, false);
  widgetView->setBackgroundColor(platform::UIColor::white());
  datePicker->preferredDatePickerStyle = platform::UIDatePicker::Style::wheels;

  widgetView->addSubview(barView);
  barView->addSubview(cancelButton);
  barView->addSubview(doneButton);

  const platform::UIColor tint = tintColor();
  doneButton->titleLabel()->setFont(platform::UIFont::systemFont(16));
  doneButton->setTitle("Done", platform::UIControlStateNormal);
  doneButton->setTitleColor(tint, platform::UIControlStateNormal);
  doneButton->addTarget(this, [weak](platform::UIControl&) {
    if (auto self = weak.lock()) self->handleDoneButton();
  }, platform::UIControlEventTouchUpInside);

  cancelButton->titleLabel()->setFont(platform::UIFont::systemFont(16));
  cancelButton->setTitle("Cancel", platform::UIControlStateNormal);
  cancelButton->setTitleColor(tint, platform::UIControlStateNormal);
  cancelButton->addTarget(this, [weak](platform::UIControl&) {
    if (auto self = weak.lock()) self->handleBlankView();
  }, platform::UIControlEventTouchUpInside);
}

void UDatePickerView::handleDoneButton() {
  // Reads the wheels, not date_, which still holds the starting date.
  if (completion) completion(datePicker->date());
}

void UDatePickerView::handleBlankView() {
  if (completion) completion(std::nullopt);
}

void UDatePickerView::layoutSubviews() {
  const CGFloat width = frame().size.width;
  const CGFloat height = frame().size.height;
  // The local height is the view's own; this->height holds the fixed part heights. In a view 800
  // high the sheet starts at 552 and is 248 high: a bar of 32 above wheels of 216.
  widgetView->setFrame({{0, height - this->height.widget}, {width, this->height.widget}});
  blankView->setFrame({{0, 0}, {width, height - this->height.widget}});
  datePicker->setFrame({{0, this->height.bar}, {width, this->height.picker}});
  barView->setFrame({{0, 0}, {width, this->height.bar}});
  blurView->setFrame(barView->frame());
  // Fitted to its title first, because the width read next is the base for both buttons.
  doneButton->sizeToFit();
  // Cancel is as wide as Done.
  const CGFloat buttonWidth = doneButton->frame().size.width + 16;
  doneButton->setFrame({{width - buttonWidth, 0}, {buttonWidth, this->height.bar}});
  cancelButton->setFrame({{0, 0}, {buttonWidth, this->height.bar}});
}

std::shared_ptr<UDatePicker> UDatePicker::make(platform::CGRect frame, Handler willDisappear,
                                               Handler didDisappear) {
  auto controller = std::make_shared<UDatePicker>();
  controller->modalPresentationStyle = platform::UIModalPresentationStyle::overFullScreen;
  auto view = UDatePickerView::make(frame);
  std::weak_ptr<UDatePicker> weak = controller;
  // Held weakly because the controller owns the view and the view owns this closure.
  view->completion = [weak, willDisappear, didDisappear](std::optional<platform::Date> date) {
    auto self = weak.lock();
    if (!self || self->closing_) return;
    // Set before the handler runs, so a second tap or a call from within willDisappear ends at the
    // check above.
    self->closing_ = true;
    if (willDisappear) willDisappear(date);
    self->dismiss(true, [didDisappear, date] {
      if (didDisappear) didDisappear(date);
    });
  };
  controller->picker = view;
  controller->setView(view);
  return controller;
}

std::vector<UnsentThing> UDatePicker::unsentThings() const {
  // Nothing is pending once the sheet is closing, nor while the wheels stand at the starting date.
  if (closing_ || !picker || picker->datePicker->date() == picker->date()) return {};
  // Named by the day on the wheels, as the participant turned them.
  return {{"chosen date", dateToString(picker->datePicker->date(), "MMMM d, yyyy")}};
}

void UDatePicker::show(platform::UIViewController& from) {
  from.present(std::static_pointer_cast<UDatePicker>(shared_from_this()), true);
}

}  // namespace app
