/*
 * Builds the calendar's cells in code with fixed frames and leaves their texts to whoever holds
 * the public labels. The event cell is fully styled by its constructor, while the task cell adds
 * one label to the row its base class built and styles it in the overridden styling step.
 */
#include "src/components/calendar_cells.h"

#include "src/base/palette.h"
#include "src/base/screen_font.h"
#include "src/base/styling.h"

namespace app {

using platform::CGRect;
using platform::UIColor;

EventCell::EventCell(Style style, std::optional<std::string> reuseIdentifier)
    : platform::UITableViewCell(style, std::move(reuseIdentifier)),
      eventLabel(std::make_shared<platform::UILabel>(CGRect{20, 10, 230, 70})),
      timeLbl(std::make_shared<platform::UILabel>(CGRect{260, 25, 80, 40})) {
  setFrame(CGRect{0, 0, 370, 100});
  // Inset by 12 at the sides and 5 above and below, so the 370 by 100 cell holds a 346 by 90 card.
  auto card = std::make_shared<platform::UIView>(CGRect{12, 5, 346, 90});
  card->setBackgroundColor(UIColor::white());
  setWhiteBorder(*card, 8);
  card->addSubview(eventLabel);
  card->addSubview(timeLbl);
  contentView()->addSubview(card);
  selectionStyle = SelectionStyle::none;
  for (const auto& label : {eventLabel, timeLbl}) {
    label->setFont(screenFont("Roboto-Regular", 14));
    label->setTextColor(appNavy());
  }
  eventLabel->setAccessibilityIdentifier("eventLabel");
  timeLbl->setAccessibilityIdentifier("timeLbl");
}

EventTasksTableViewCell::EventTasksTableViewCell(Style style, std::optional<std::string> reuseIdentifier)
    : TasksTableViewCell(style, std::move(reuseIdentifier)),
      timeLbl(std::make_shared<platform::UILabel>(CGRect{20, 60, 220, 20})) {
  timeLbl->setAccessibilityIdentifier("timeLbl");
  containerView->addSubview(timeLbl);
  // Hidden rather than removed, so the base row keeps its label.
  dateLbl->setHidden(true);
}

void EventTasksTableViewCell::styleTaskCell() {
  // The base styling has to run first, so that the font and colour below win on the labels both
  // may set.
  TasksTableViewCell::styleTaskCell();
  for (const auto& label : {timeLbl, taskProgressLbl, taskTitle}) {
    label->setFont(screenFont("Roboto-Regular", 14));
    label->setTextColor(appNavy());
  }
}

CalendarCell::CalendarCell()
    : platform::UICollectionViewCell(CGRect{0, 0, 44, 56}),
      dayOfMonth(std::make_shared<platform::UILabel>(CGRect{0, 4, 44, 24})),
      bgDayView(std::make_shared<platform::UIView>(CGRect{0, 0, 44, 56})),
      weekLbl(std::make_shared<platform::UILabel>(CGRect{0, 30, 44, 20})) {
  for (const auto& label : {dayOfMonth, weekLbl}) {
    label->setTextAlignment(platform::NSTextAlignment::center);
    label->setFont(screenFont("Roboto-Regular", 15));
  }
  // The labels sit inside the background view, so hiding or fading it takes them along.
  contentView()->addSubview(bgDayView);
  bgDayView->addSubview(dayOfMonth);
  bgDayView->addSubview(weekLbl);
}

}  // namespace app
